// One game per data folder: a second process that plays on the same saves would write over the first
// one's progress and sweep its temporaries as left-overs. The game takes this lock before it reads or
// sweeps anything in the folder and holds it until it ends; the system drops it however the process
// dies. Reading a save file (`rootward save dump`) needs no lock.
#pragma once

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

namespace engine {

/// Another process holds the folder's lock; what() is the one line to show.
class DataFolderBusy : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class DataFolderLock {
public:
    /// The lock file inside the data folder; it stays there between games (removing it would let two
    /// games lock two different files of the same name).
    static constexpr const char* FileName = "rootward.lock";

    /// Takes the lock of `folder` (created if missing) for as long as the returned object lives.
    /// DataFolderBusy when another game holds it. A folder where no lock can be had at all (a read-only
    /// folder without a lock file, a file system without locks) is logged once and played unlocked:
    /// nothing can be saved there anyway, or the system offers no way to tell.
    static std::unique_ptr<DataFolderLock> Take(const std::filesystem::path& folder);

    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

private:
    explicit DataFolderLock(int fd) : _fd(fd) {}
    int _fd;
};

}  // namespace engine
