#include "engine/storage/DataFolderLock.hpp"

#include <fcntl.h>
#include <sys/file.h>  // Required for: flock()
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "engine/diagnostics/Log.hpp"

namespace engine {

std::unique_ptr<DataFolderLock> DataFolderLock::Take(const std::filesystem::path& folder) {
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    const std::filesystem::path file = folder / FileName;
    // Read-only is enough for a lock, and a file open for writing would keep the folder's file system
    // from being remounted read-only.
    int fd = ::open(file.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        Log::Error("Cannot lock the data folder " + folder.string() + " (" + file.string() + ": " +
                   std::generic_category().message(errno) + "); playing without the lock");
        return std::unique_ptr<DataFolderLock>(new DataFolderLock(-1));
    }
    int locked = 0;
    do {
        locked = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK)
            throw DataFolderBusy("another game is using the data folder " + folder.string() + "; close it first");
        Log::Error("Cannot lock the data folder " + folder.string() + ": " + std::generic_category().message(error) +
                   "; playing without the lock");
        fd = -1;
    }
    return std::unique_ptr<DataFolderLock>(new DataFolderLock(fd));
}

DataFolderLock::~DataFolderLock() {
    if (_fd >= 0) ::close(_fd);  // closing the last descriptor drops the lock
}

}  // namespace engine
