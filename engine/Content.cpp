/*
 * Finds the content folder and turns its JSON files into parsed values. The root is worked out
 * again at each call, so a new override applies from the next read on. ReadJson checks the size
 * before loading anything and reports its failures as ContentError with the relative path.
 */
#include "engine/Content.hpp"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace engine {
namespace {
std::filesystem::path& Override() {
    static std::filesystem::path root;
    return root;
}
constexpr std::uintmax_t kMaxContentFile = 16u << 20;
}  // namespace

std::filesystem::path Content::Root() {
    if (!Override().empty()) return Override();
    // A variable that is set but empty counts as unset.
    if (const char* env = std::getenv("ROOTWARD_CONTENT_DIR"); env && *env) return env;
    return ROOTWARD_CONTENT_DIR;
}

void Content::SetRoot(std::filesystem::path root) { Override() = std::move(root); }

std::filesystem::path Content::Resolve(const std::string& relativePath) { return Root() / relativePath; }

Json Content::ReadJson(const std::string& relativePath) {
    const auto path = Resolve(relativePath);
    std::error_code ec;
    // The error_code overload does not throw on a missing file, so the failure can be reported as
    // a ContentError.
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) throw ContentError(relativePath, "", "cannot read the file (" + ec.message() + ")");
    if (size > kMaxContentFile) throw ContentError(relativePath, "", "file too large");
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    try {
        return Json::parse(ss.str());
    } catch (const Json::parse_error& e) {
        throw ContentError(relativePath, "", std::string("not valid JSON: ") + e.what());
    }
}

}  // namespace engine
