/*
 * Replaces, reads and sets aside whole files through POSIX calls. A write goes to a temporary file
 * beside the target, and only when its bytes are synced and the descriptor is closed does a rename
 * put it in place. A read checks type and size on the open descriptor, then gathers chunks under
 * the caller's limit. Moving aside renames the file to a time-stamped name that is still free.
 * Failures come back as results with a message, and descriptors close themselves on early returns.
 */
#include "engine/AtomicFile.hpp"

#include <fcntl.h>  // Required for: open(), the descriptors needed for fsync()
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <system_error>

namespace engine {
namespace {

// Reads errno at the moment of the call, so it has to run before any other call that may change
// it.
std::string ErrnoText() { return std::generic_category().message(errno); }

std::filesystem::path FolderOf(const std::filesystem::path& path) {
    std::filesystem::path folder = path.parent_path();
    // A bare file name has an empty parent path, which open() would refuse; "." names the same
    // folder.
    return folder.empty() ? std::filesystem::path(".") : folder;
}

/// Closes the descriptor when leaving a scope early.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : _fd(fd) {}
    ~FileDescriptor() {
        if (_fd >= 0) ::close(_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int Get() const { return _fd; }
    /// Closes now; false if the close reported an error (a late write error on some file systems).
    bool Close() {
        const int fd = _fd;
        // Cleared before closing so that the destructor does not close the number again; by then
        // it could belong to another open file.
        _fd = -1;
        return ::close(fd) == 0;
    }

private:
    int _fd;
};

bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // write() may take only part of the bytes, so the loop goes on with the rest.
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    return true;
}

void SyncFolder(const std::filesystem::path& folder) {
    // Syncing the folder makes the rename itself durable, not just the file's contents. It comes
    // after the rename has taken effect, so an error here does not change the caller's result.
    FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.Get() >= 0) ::fsync(dir.Get());
}

std::string UtcStamp(std::chrono::system_clock::time_point now) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
    return text;
}

}  // namespace

AtomicFile::WriteResult AtomicFile::Write(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    // A unique temporary name: two writers of the same file never share a half-written temporary.
    std::string temp = path.string() + ".tmp-XXXXXX";
    // mkostemp replaces the X characters inside `temp`, so from here on it holds the real name
    // that the rename and the cleanup use. Sharing the target's folder also keeps the rename
    // within one file system.
    FileDescriptor fd(::mkostemp(temp.data(), O_CLOEXEC));
    if (fd.Get() < 0) return {false, "Cannot create a temporary file for " + path.string() + ": " + ErrnoText()};

    auto fail = [&](const char* step) {
        // The message is built before unlink, which could overwrite errno.
        WriteResult result{false, "Cannot write " + path.string() + " (" + step + "): " + ErrnoText()};
        ::unlink(temp.c_str());
        return result;
    };
    // New files are private to the user (player data); a replaced file keeps its permissions.
    if (struct stat old {}; ::stat(path.c_str(), &old) == 0) ::fchmod(fd.Get(), old.st_mode & 07777);
    if (!WriteAll(fd.Get(), bytes)) return fail("write");
    // Must come before the rename: otherwise a crash could leave the final name on a file whose
    // bytes never reached storage.
    if (::fsync(fd.Get()) != 0) return fail("sync");
    if (!fd.Close()) return fail("close");
    // rename() swaps the name in one step, so another process opening `path` finds either the old
    // file or the new one.
    if (::rename(temp.c_str(), path.c_str()) != 0) return fail("rename");
    SyncFolder(FolderOf(path));
    return {true, {}};
}

AtomicFile::ReadResult AtomicFile::Read(const std::filesystem::path& path, std::size_t maxBytes) {
    // The status starts as Failed, so the error paths below only need to set the text.
    ReadResult result;
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.Get() < 0) {
        if (errno == ENOENT) {
            result.status = ReadStatus::Missing;
        } else {
            result.error = "Cannot open " + path.string() + ": " + ErrnoText();
        }
        return result;
    }
    struct stat info {};
    // Asks the descriptor, not the path, so the checks concern the very file being read even if
    // the name is replaced meanwhile.
    if (::fstat(fd.Get(), &info) != 0) {
        result.error = "Cannot inspect " + path.string() + ": " + ErrnoText();
        return result;
    }
    if (!S_ISREG(info.st_mode)) {
        result.error = path.string() + " is not a regular file";
        return result;
    }
    auto tooLarge = [&] {
        result.bytes.clear();
        result.status = ReadStatus::TooLarge;
        result.error = path.string() + " is larger than " + std::to_string(maxBytes) + " bytes";
        return result;
    };
    // A file of exactly maxBytes is still accepted.
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) return tooLarge();

    // The size can change while reading; the limit is checked again on what actually arrives.
    result.bytes.reserve(static_cast<std::size_t>(info.st_size));
    std::uint8_t chunk[16384];
    for (;;) {
        const ssize_t got = ::read(fd.Get(), chunk, sizeof chunk);
        if (got < 0) {
            if (errno == EINTR) continue;
            result.bytes.clear();
            result.error = "Cannot read " + path.string() + ": " + ErrnoText();
            return result;
        }
        if (got == 0) break;
        // Tested before appending, so the buffer never grows past the limit. With a limit of
        // 20000, a first chunk of 16384 is kept, and a following one of 4000 would make 20384 and
        // is refused.
        if (result.bytes.size() + static_cast<std::size_t>(got) > maxBytes) return tooLarge();
        result.bytes.insert(result.bytes.end(), chunk, chunk + got);
    }
    result.status = ReadStatus::Ok;
    return result;
}

AtomicFile::MoveAsideResult AtomicFile::MoveAside(const std::filesystem::path& path) {
    return MoveAside(path, std::chrono::system_clock::now());
}

AtomicFile::MoveAsideResult AtomicFile::MoveAside(const std::filesystem::path& path,
                                                  std::chrono::system_clock::time_point now) {
    const std::string base = path.string() + ".corrupt-" + UtcStamp(now);
    constexpr int MaxSuffix = 1000;
    // Tries the plain name first, then the suffixes -1 to -1000. Only a taken name leads to the
    // next try; a failed rename ends the search at once.
    for (int n = 0; n <= MaxSuffix; ++n) {
        std::filesystem::path candidate = n == 0 ? base : base + "-" + std::to_string(n);
        std::error_code error;
        // symlink_status does not follow links, so even a link to nowhere counts as a taken name.
        if (std::filesystem::exists(std::filesystem::symlink_status(candidate, error))) continue;
        std::filesystem::rename(path, candidate, error);
        if (error) return {false, {}, "Cannot move " + path.string() + " aside: " + error.message()};
        SyncFolder(FolderOf(path));
        return {true, std::move(candidate), {}};
    }
    return {false, {}, "Cannot move " + path.string() + " aside: too many earlier copies named " + base};
}

}  // namespace engine
