/*
 * Creates a uniquely named folder with mkdtemp and deletes it with its contents when the object
 * goes.
 */
#include "app/TemporaryFolder.hpp"

#include <stdlib.h>  // Required for: mkdtemp()
#include <unistd.h>  // Required for: access()

#include <cerrno>
#include <system_error>
#include <vector>

namespace rw::app {

std::filesystem::path TemporaryFolder::InMemoryRoot() {
    std::filesystem::path shm = "/dev/shm";
    std::error_code ec;
    // Creating entries in a directory takes both write and search permission, so its existence
    // alone is not enough.
    if (std::filesystem::is_directory(shm, ec) && ::access(shm.c_str(), W_OK | X_OK) == 0) return shm;
    return std::filesystem::temp_directory_path();
}

TemporaryFolder::TemporaryFolder(const std::string& prefix, const std::filesystem::path& under) {
    const std::filesystem::path root = under.empty() ? std::filesystem::temp_directory_path() : under;
    const std::string pattern = (root / (prefix + "XXXXXX")).string();
    // mkdtemp replaces the X's in place, so it needs a writable, zero-terminated copy.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!::mkdtemp(name.data()))
        throw std::filesystem::filesystem_error("cannot create a temporary folder", pattern,
                                                std::error_code(errno, std::generic_category()));
    _path = name.data();
}

TemporaryFolder::~TemporaryFolder() {
    // With an error code the removal reports no failure by exception, which must not leave a
    // destructor.
    std::error_code ec;
    std::filesystem::remove_all(_path, ec);
}

}  // namespace rw::app
