// Where content lives and how its JSON files are read. Every content file is named by its path
// relative to the content folder ("templates/subroot.json").
#pragma once

#include <filesystem>
#include <string>

#include "engine/core/Settings.hpp"

namespace engine {

class Content {
public:
    /// The content folder: the override if set, else $ROOTWARD_CONTENT_DIR, else the source tree's content/.
    static std::filesystem::path Root();
    static void SetRoot(std::filesystem::path root);
    /// Reads and parses one content file (at most 16 MiB); ContentError naming the file otherwise.
    static Json ReadJson(const std::string& relativePath);
    static std::filesystem::path Resolve(const std::string& relativePath);
};

}  // namespace engine
