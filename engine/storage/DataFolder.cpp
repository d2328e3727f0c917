#include "engine/storage/DataFolder.hpp"

#include <pwd.h>  // Required for: getpwuid_r(), the home folder when $HOME is unset
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <system_error>
#include <vector>

#include "engine/diagnostics/Log.hpp"

namespace engine {
namespace {

std::filesystem::path& Override() {
    static std::filesystem::path folder;
    return folder;
}

/// The variable's value; empty when unset.
std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::filesystem::path HomeFolder() {
    if (std::string home = Env("HOME"); !home.empty()) return home;
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
        return found->pw_dir;
    return {};
}

}  // namespace

void DataFolder::SetOverride(std::filesystem::path folder) { Override() = std::move(folder); }

void DataFolder::ClearOverride() { Override().clear(); }

std::filesystem::path DataFolder::Resolve() {
    if (!Override().empty()) return Override();
    if (std::string dir = Env("ROOTWARD_DATA_DIR"); !dir.empty()) return dir;
    // Relative XDG values are to be ignored, as if unset.
    if (std::filesystem::path xdg = Env("XDG_DATA_HOME"); xdg.is_absolute()) return xdg / "rootward" / "Rootward";
    const std::filesystem::path home = HomeFolder();
    // Without any home folder the working folder is the last resort; better than losing the progress.
    return (home.empty() ? std::filesystem::path(".") : home) / ".local" / "share" / "rootward" / "Rootward";
}

std::filesystem::path DataFolder::Path() {
    std::filesystem::path folder = Resolve();
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // Looked up for every file: a folder that cannot be made is said once, not at every lookup.
    static std::filesystem::path lastRefused;
    if (!error) {
        lastRefused.clear();
    } else if (folder != lastRefused) {
        lastRefused = folder;
        Log::Error("Cannot create the data folder " + folder.string() + ": " + error.message() +
                   "; progress and preferences cannot be saved");
    }
    return folder;
}

}  // namespace engine
