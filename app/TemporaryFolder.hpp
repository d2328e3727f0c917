// A fresh, empty folder of our own under the system's temporary folder, removed with everything in it
// when this goes.
#pragma once

#include <filesystem>
#include <string>

namespace rw::app {

class TemporaryFolder {
public:
    /// Creates "<under>/<prefix>XXXXXX" with a unique suffix, under the system's temporary folder by
    /// default. Throws std::filesystem::filesystem_error.
    explicit TemporaryFolder(const std::string& prefix, const std::filesystem::path& under = {});
    /// A folder kept in memory where the system has one (/dev/shm), else the temporary folder: for
    /// throwaway files written often, whose syncs to a disk would otherwise be waited for.
    static std::filesystem::path InMemoryRoot();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

}  // namespace rw::app
