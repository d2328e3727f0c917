#include "app/TemporaryFolder.hpp"

#include <stdlib.h>  // Required for: mkdtemp()

#include <cerrno>
#include <system_error>
#include <vector>

namespace rw::app {

TemporaryFolder::TemporaryFolder(const std::string& prefix) {
    const std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "XXXXXX")).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!::mkdtemp(name.data()))
        throw std::filesystem::filesystem_error("cannot create a temporary folder", pattern,
                                                std::error_code(errno, std::generic_category()));
    _path = name.data();
}

TemporaryFolder::~TemporaryFolder() {
    std::error_code ec;
    std::filesystem::remove_all(_path, ec);
}

}  // namespace rw::app
