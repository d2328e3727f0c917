#include "engine/storage/AtomicFile.hpp"

#include <fcntl.h>  // Required for: open(), the descriptors needed for fsync()
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <string_view>
#include <system_error>
#include <thread>

#include "engine/diagnostics/Log.hpp"
#include "engine/storage/Crc32.hpp"
#include "engine/storage/IoFaults.hpp"

#include "engine/storage/StorageSync.hpp"

namespace engine {
namespace {

using Step = IoFaults::Step;

std::string ErrnoText(int error) { return std::generic_category().message(error); }
std::string ErrnoText() { return ErrnoText(errno); }

std::filesystem::path FolderOf(const std::filesystem::path& path) {
    std::filesystem::path folder = path.parent_path();
    return folder.empty() ? std::filesystem::path(".") : folder;
}

// The system calls of player-data code, each one a place where a test can inject a fault.
bool Faulted(Step step, std::string_view path) {
    const int error = IoFaults::Check(step, path);
    if (error == 0) return false;
    errno = error;
    return true;
}
// Calls on descriptors name the file they are for, so a fault can be aimed at one file.
int OpenFile(const char* path, int flags) { return Faulted(Step::Open, path) ? -1 : ::open(path, flags); }
ssize_t ReadSome(int fd, void* data, std::size_t size, std::string_view path) {
    return Faulted(Step::Read, path) ? -1 : ::read(fd, data, size);
}
ssize_t WriteSome(int fd, const void* data, std::size_t size, std::string_view path) {
    return Faulted(Step::Write, path) ? -1 : ::write(fd, data, size);
}
int Sync(int fd, std::string_view path) { return Faulted(Step::Sync, path) ? -1 : ::fsync(fd); }
int Rename(const char* from, const char* to) { return Faulted(Step::Rename, to) ? -1 : ::rename(from, to); }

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
        _fd = -1;
        return ::close(fd) == 0;
    }

private:
    int _fd;
};

bool WriteAll(int fd, std::span<const std::uint8_t> bytes, std::string_view path) {
    int interrupted = 0;
    while (!bytes.empty()) {
        const ssize_t written = WriteSome(fd, bytes.data(), bytes.size(), path);
        if (written < 0) {
            if (errno == EINTR && ++interrupted < AtomicFile::MaxInterruptions) continue;
            return false;
        }
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    return true;
}

/// Makes renames and removals in `folder` durable (best effort: the data itself is already synced).
void SyncFolder(const std::filesystem::path& folder) {
    FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.Get() >= 0) Sync(dir.Get(), folder.native());
}

/// Why an existing `path` must not be replaced, or empty when it is a regular file or absent.
std::string NotReplaceable(const std::filesystem::path& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return {};
    if (S_ISREG(info.st_mode) || S_ISLNK(info.st_mode)) return {};
    return path.string() + " is not a regular file; left it alone";
}

/// Writes `bytes` to a new synced temporary beside `path`; its name goes to `temp`.
std::string WriteTemporary(const std::filesystem::path& path, std::span<const std::uint8_t> bytes, std::string& temp) {
    AtomicFile::IgnoreFileSizeSignal();
    // A unique temporary name: two writers of the same file never share a half-written temporary.
    temp = path.string() + ".tmp-XXXXXX";
    FileDescriptor fd(Faulted(Step::Open, temp) ? -1 : ::mkostemp(temp.data(), O_CLOEXEC));
    if (fd.Get() < 0) {
        temp.clear();
        return "Cannot create a temporary file for " + path.string() + ": " + ErrnoText();
    }
    auto fail = [&](const char* step) {
        const int error = errno;
        ::unlink(temp.c_str());
        temp.clear();
        return "Cannot write " + path.string() + " (" + step + "): " + ErrnoText(error);
    };
    // New files are private to the user (player data); a replaced file keeps its permissions.
    if (struct stat old{}; ::stat(path.c_str(), &old) == 0) ::fchmod(fd.Get(), old.st_mode & 07777);
    if (!WriteAll(fd.Get(), bytes, temp)) return fail("write");
    if (Sync(fd.Get(), temp) != 0) return fail("sync");
    if (!fd.Close()) return fail("close");
    return {};
}

std::string UtcStamp(std::chrono::system_clock::time_point now) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
    return text;
}

bool IsTemporaryOf(std::string_view name, std::string_view target) {
    return name.size() > target.size() + 5 && name.substr(0, target.size()) == target &&
           name.substr(target.size(), 5) == ".tmp-" && name.find('/') == std::string_view::npos;
}

/// Lines of a journal: "<temporary>\t<target>\t<size>\t<crc-32 as 8 hex digits>\n", names without folders.
bool ParseJournal(std::span<const std::uint8_t> bytes, std::vector<AtomicFile::JournalEntry>& entries) {
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (text.empty() || text.back() != '\n') return false;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        std::string_view fields[4];
        for (int i = 0; i < 4; ++i) {
            const std::size_t tab = i < 3 ? line.find('\t') : line.size();
            if (tab == std::string_view::npos) return false;
            fields[i] = line.substr(0, tab);
            line.remove_prefix(std::min(tab + 1, line.size()));
            if (fields[i].empty() || fields[i].find('\0') != std::string_view::npos) return false;
        }
        if (fields[3].find('\t') != std::string_view::npos || fields[3].size() != 8) return false;
        AtomicFile::JournalEntry entry{std::string(fields[0]), std::string(fields[1]), 0, 0};
        const char* sizeEnd = fields[2].data() + fields[2].size();
        const char* crcEnd = fields[3].data() + fields[3].size();
        const auto size = std::from_chars(fields[2].data(), sizeEnd, entry.size);
        const auto crc = std::from_chars(fields[3].data(), crcEnd, entry.checksum, 16);
        if (size.ec != std::errc() || size.ptr != sizeEnd || crc.ec != std::errc() || crc.ptr != crcEnd) return false;
        entries.push_back(std::move(entry));
    }
    return true;
}

/// Errors worth another try a moment later: the system was busy or the read was cut short.
bool Transient(int error) {
    return error == EINTR || error == EAGAIN || error == EMFILE || error == ENFILE || error == ENOMEM || error == EIO;
}

}  // namespace

bool AtomicFile::HoldsRecordedBytes(const std::filesystem::path& file, const std::filesystem::path& target,
                                    const JournalEntry& entry, const Usable& usable) {
    if (entry.size > MaxJournaledBytes) return false;
    const ReadResult read = Read(file, static_cast<std::size_t>(entry.size));
    return read.Ok() && read.bytes.size() == entry.size && Crc32::Of(read.bytes) == entry.checksum &&
           (!usable || usable(target, read.bytes));
}

void AtomicFile::IgnoreFileSizeSignal() {
    static const bool ignored = [] { return std::signal(SIGXFSZ, SIG_IGN) != SIG_ERR; }();
    (void)ignored;
}

namespace {

/// Write() without telling StorageSync: part of a larger change that reports itself once complete.
AtomicFile::WriteResult ReplaceFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    if (std::string refused = NotReplaceable(path); !refused.empty()) return {false, refused};
    std::string temp;
    if (std::string error = WriteTemporary(path, bytes, temp); !error.empty()) return {false, error};
    if (Rename(temp.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(temp.c_str());
        return {false, "Cannot write " + path.string() + " (rename): " + ErrnoText(error)};
    }
    SyncFolder(FolderOf(path));
    return {true, {}};
}

}  // namespace

AtomicFile::WriteResult AtomicFile::Write(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    WriteResult result = ReplaceFile(path, bytes);
    if (result.ok) StorageSync::Changed();
    return result;
}

AtomicFile::WriteResult AtomicFile::WriteTogether(std::span<const FileBytes> files,
                                                  const std::filesystem::path& journal) {
    std::vector<std::string> temps;
    auto dropTemps = [&] {
        for (const std::string& temp : temps) ::unlink(temp.c_str());
    };
    std::string record;
    for (const FileBytes& file : files) {
        std::string error = NotReplaceable(file.path);
        std::string temp;
        if (error.empty()) error = WriteTemporary(file.path, file.bytes, temp);
        if (!error.empty()) {
            dropTemps();
            return {false, error};
        }
        temps.push_back(temp);
        record +=
            JournalLine(std::filesystem::path(temp).filename().string(), file.path.filename().string(), file.bytes);
    }
    const auto recordBytes = std::span(reinterpret_cast<const std::uint8_t*>(record.data()), record.size());
    // Reported once the whole change is made: a copy of the folder taken now would list the temporaries,
    // which are renamed before it reads them.
    if (WriteResult written = ReplaceFile(journal, recordBytes); !written.ok) {
        dropTemps();
        return written;
    }
    // From here on the change is decided: a rename that fails now is finished by the next start.
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (Rename(temps[i].c_str(), files[i].path.c_str()) != 0)
            return {false, "Cannot write " + files[i].path.string() + " (rename): " + ErrnoText() +
                               "; the next start finishes the change"};
    }
    SyncFolder(FolderOf(journal));
    ::unlink(journal.c_str());
    StorageSync::Changed();
    return {true, {}};
}

std::string AtomicFile::JournalLine(std::string_view temp, std::string_view target,
                                    std::span<const std::uint8_t> bytes) {
    char checksum[16];
    std::snprintf(checksum, sizeof checksum, "%08x", static_cast<unsigned>(Crc32::Of(bytes)));
    return std::string(temp) + "\t" + std::string(target) + "\t" + std::to_string(bytes.size()) + "\t" + checksum +
           "\n";
}

bool AtomicFile::CompletePending(const std::filesystem::path& journal, std::span<const std::filesystem::path> targets,
                                 const Usable& usable, std::string& error) {
    error.clear();
    const std::filesystem::path folder = FolderOf(journal);
    struct stat info {};
    if (::lstat(journal.c_str(), &info) == 0) {
        std::string unusable;
        std::vector<JournalEntry> entries;
        if (!S_ISREG(info.st_mode)) {
            unusable = "not a regular file";
        } else {
            const ReadResult read = Read(journal, MaxJournalBytes);
            if (read.status == ReadStatus::Failed) {
                error = read.error;  // the record may be sound: keep it and the temporaries it names
                return false;
            }
            if (read.status == ReadStatus::TooLarge) unusable = read.error;
            if (read.Ok() && !ParseJournal(read.bytes, entries)) unusable = "not a record of a change";
        }
        if (!unusable.empty()) {
            // Nothing it says can be trusted: the saves stay as they are and the record is kept for a look.
            const MoveAsideResult moved = MoveAside(journal);
            if (!moved.ok) {
                error = "The record of an unfinished change " + journal.string() + " is unusable (" + unusable +
                        ") and " + moved.error;
                return false;
            }
            Log::Error("The record of an unfinished change " + journal.string() + " is unusable (" + unusable +
                       "); kept it as " + moved.newPath.string() + " and left the saves as they were");
        } else if (!entries.empty()) {
            if (!FinishChange(journal, entries, targets, usable, error)) return false;
        }
    }
    RemoveTemporaries(journal);
    for (const std::filesystem::path& target : targets) RemoveTemporaries(target);
    return true;
}

bool AtomicFile::FinishChange(const std::filesystem::path& journal, std::span<const JournalEntry> entries,
                              std::span<const std::filesystem::path> targets, const Usable& usable,
                              std::string& error) {
    const std::filesystem::path folder = FolderOf(journal);
    // Every file of the change must be either its recorded temporary, whole, or already renamed into
    // place; else the change is rolled back and the saves stay as they are.
    std::vector<const JournalEntry*> toRename;
    std::string broken;
    for (const JournalEntry& entry : entries) {
        bool known = false;
        for (const std::filesystem::path& t : targets) known = known || t.filename().string() == entry.target;
        if (!known || !IsTemporaryOf(entry.temp, entry.target)) continue;
        const std::filesystem::path from = folder / entry.temp;
        const std::filesystem::path to = folder / entry.target;
        struct stat info {};
        const bool temporaryThere = ::lstat(from.c_str(), &info) == 0;
        if (temporaryThere) {
            // Ours is a regular file of one name (mkostemp); a hard link or a symlink was planted.
            if (S_ISREG(info.st_mode) && info.st_nlink == 1 && HoldsRecordedBytes(from, to, entry, usable)) {
                toRename.push_back(&entry);
            } else if (broken.empty()) {
                broken = entry.temp + " is not what was written for " + entry.target;
            }
        } else if (!HoldsRecordedBytes(to, to, entry, usable) && broken.empty()) {
            broken = entry.temp + " is missing and " + entry.target + " is not what was written";
        }
    }
    if (!broken.empty()) {
        Log::Error("Rolled back the unfinished change recorded in " + journal.string() + ": " + broken +
                   "; the saves stay as they were");
    } else {
        for (const JournalEntry* entry : toRename) {
            if (Rename((folder / entry->temp).c_str(), (folder / entry->target).c_str()) != 0) {
                error = "Cannot finish the change recorded in " + journal.string() + ": " + ErrnoText();
                return false;
            }
        }
        SyncFolder(folder);
    }
    ::unlink(journal.c_str());
    SyncFolder(folder);
    StorageSync::Changed();
    return true;
}

void AtomicFile::RemoveTemporaries(const std::filesystem::path& path) {
    const std::string name = path.filename().string();
    std::error_code failed;
    bool removed = false;
    for (const auto& entry : std::filesystem::directory_iterator(FolderOf(path), failed)) {
        std::error_code ignored;
        if (!IsTemporaryOf(entry.path().filename().string(), name) || !entry.is_regular_file(ignored)) continue;
        removed = std::filesystem::remove(entry.path(), ignored) || removed;
    }
    if (removed) {
        SyncFolder(FolderOf(path));
        StorageSync::Changed();
    }
}

AtomicFile::ReadResult AtomicFile::Read(const std::filesystem::path& path, std::size_t maxBytes) {
    ReadResult result;
    auto failed = [&](const std::string& what, int error) {
        result.bytes.clear();
        result.status = ReadStatus::Failed;
        result.error = what + " " + path.string() + ": " + ErrnoText(error);
        return result;
    };
    auto tooLarge = [&] {
        result.bytes.clear();
        result.status = ReadStatus::TooLarge;
        result.error = path.string() + " is larger than " + std::to_string(maxBytes) + " bytes";
        return result;
    };
    // The type is checked before opening: opening a FIFO or a device could block or have side effects.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        if (errno == ENOENT) {
            result.status = ReadStatus::Missing;
            return result;
        }
        return failed("Cannot inspect", errno);
    }
    if (!S_ISREG(info.st_mode)) {
        result.error = path.string() + " is not a regular file";
        return result;
    }
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) return tooLarge();

    constexpr int Attempts = 3;
    int error = 0;
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        if (attempt > 0) std::this_thread::sleep_for(std::chrono::milliseconds(10 * attempt));
        // Non-blocking too, should the file have been swapped for a FIFO since the check.
        FileDescriptor fd(OpenFile(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        if (fd.Get() < 0) {
            error = errno;
            if (error == ENOENT) {
                result.status = ReadStatus::Missing;
                return result;
            }
            if (Transient(error)) continue;
            return failed("Cannot open", error);
        }
        if (::fstat(fd.Get(), &info) != 0) return failed("Cannot inspect", errno);
        if (!S_ISREG(info.st_mode)) {
            result.error = path.string() + " is not a regular file";
            return result;
        }
        if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) return tooLarge();
        // The size can change while reading; the limit is checked again on what actually arrives.
        result.bytes.clear();
        result.bytes.reserve(static_cast<std::size_t>(info.st_size));
        std::uint8_t chunk[16384];
        error = 0;
        int interrupted = 0;
        for (;;) {
            const ssize_t got = ReadSome(fd.Get(), chunk, sizeof chunk, path.native());
            if (got < 0) {
                if (errno == EINTR && ++interrupted < MaxInterruptions) continue;
                error = errno;
                break;
            }
            if (got == 0) break;
            if (result.bytes.size() + static_cast<std::size_t>(got) > maxBytes) return tooLarge();
            result.bytes.insert(result.bytes.end(), chunk, chunk + got);
        }
        if (error == 0) {
            result.status = ReadStatus::Ok;
            return result;
        }
        if (!Transient(error)) break;
    }
    return failed("Cannot read", error);
}

AtomicFile::MoveAsideResult AtomicFile::MoveAside(const std::filesystem::path& path) {
    return MoveAside(path, std::chrono::system_clock::now());
}

AtomicFile::MoveAsideResult AtomicFile::MoveAside(const std::filesystem::path& path,
                                                  std::chrono::system_clock::time_point now) {
    const std::string base = path.string() + ".corrupt-" + UtcStamp(now);
    constexpr int MaxSuffix = 1000;
    for (int n = 0; n <= MaxSuffix; ++n) {
        std::filesystem::path candidate = n == 0 ? base : base + "-" + std::to_string(n);
        std::error_code error;
        if (std::filesystem::exists(std::filesystem::symlink_status(candidate, error))) continue;
        if (Rename(path.c_str(), candidate.c_str()) != 0)
            return {false, {}, "Cannot move " + path.string() + " aside: " + ErrnoText()};
        SyncFolder(FolderOf(path));
        StorageSync::Changed();
        return {true, std::move(candidate), {}};
    }
    return {false, {}, "Cannot move " + path.string() + " aside: too many earlier copies named " + base};
}

}  // namespace engine
