// The per-user folder that holds the save files and the stored preferences.
#pragma once

#include <filesystem>

namespace engine {

class DataFolder {
public:
    /// The data folder, created if missing (a failure to create it is logged; writes there then fail and say so).
    /// Resolution: the override (the --data-dir option), else $ROOTWARD_DATA_DIR, else
    /// $XDG_DATA_HOME/rootward/Rootward/, else $HOME/.local/share/rootward/Rootward/.
    static std::filesystem::path Path();
    /// Uses `folder` from now on, whatever the environment says. An empty path clears the override.
    static void SetOverride(std::filesystem::path folder);
    static void ClearOverride();

private:
    static std::filesystem::path Resolve();
};

}  // namespace engine
