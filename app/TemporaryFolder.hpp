// A fresh, empty folder of our own under the system's temporary folder, removed with everything in it
// when this goes.
#pragma once

#include <filesystem>
#include <string>

namespace rw::app {

class TemporaryFolder {
public:
    /// Creates "<temp>/<prefix>XXXXXX" with a unique suffix. Throws std::filesystem::filesystem_error.
    explicit TemporaryFolder(const std::string& prefix);
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

}  // namespace rw::app
