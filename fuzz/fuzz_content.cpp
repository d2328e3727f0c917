// Feeds arbitrary bytes as one content file of each kind, loaded as the game loads it: the first byte
// picks the file, the rest replaces it in a private copy of the content. Loading must succeed or refuse
// with a ContentError that names the file; anything else (an abort, another exception, a sanitizer
// report) is a crash. Seeds: each kind's byte followed by the shipped file (tools/fuzz.sh makes them).
#include <unistd.h>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>

#include "engine/content/Content.hpp"
#include "engine/content/Localization.hpp"
#include "engine/content/TemplateLibrary.hpp"
#include "engine/render/MaterialAsset.hpp"
#include "engine/shell/PlatformSettings.hpp"
#include "engine/ui/NineSlice.hpp"
#include "game/economy/UpgradeParameter.hpp"
#include "game/flow/GameComponents.hpp"
#include "game/flow/GameConfig.hpp"
#include "game/level/LevelsSet.hpp"

namespace {

namespace fs = std::filesystem;
using engine::TemplateLibrary;

struct Kind {
    const char* file;
    std::function<void(const std::string&)> load;
};

const Kind kKinds[] = {
    {"config/game.json", [](const std::string& p) { TemplateLibrary::Instance().Asset<rw::GameConfig>(p); }},
    {"config/levels.json", [](const std::string& p) { TemplateLibrary::Instance().Asset<rw::LevelsSet>(p); }},
    {"config/upgrades/speed.json",
     [](const std::string& p) { TemplateLibrary::Instance().Asset<rw::UpgradeParameter>(p); }},
    {"config/locale.json", [](const std::string& p) { engine::Localization::Load(p); }},
    {"templates/water.json", [](const std::string& p) { TemplateLibrary::Instance().Get(p); }},
    {"levels/level_01.json", [](const std::string& p) { TemplateLibrary::Instance().Get(p); }},
    {"ui/start_screen.json", [](const std::string& p) { TemplateLibrary::Instance().Get(p); }},
    {"materials/water.json", [](const std::string& p) { TemplateLibrary::Instance().Asset<engine::MaterialAsset>(p); }},
    {"platform/window.json", [](const std::string& p) { engine::WindowSettings::Load(p); }},
    {"platform/render.json", [](const std::string& p) { engine::RenderSettings::Load(p); }},
    {"sprites/slices.json", [](const std::string& p) { engine::SliceTable().Load(p); }},
};

fs::path CopyFolder() { return fs::path("/dev/shm").append("rootward-fuzz-content-" + std::to_string(::getpid())); }

/// A copy of the shipped content in memory-backed storage, so every referenced file is there.
fs::path ContentCopy() {
    const fs::path root = CopyFolder();
    fs::remove_all(root);
    fs::copy(ROOTWARD_CONTENT_DIR, root, fs::copy_options::recursive);
    std::atexit([] { fs::remove_all(CopyFolder()); });
    return root;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = [] {
        rw::RegisterAllComponents();
        engine::Content::SetRoot(ContentCopy());
        return true;
    }();
    (void)ready;
    if (size == 0) return 0;
    const Kind& kind = kKinds[data[0] % std::size(kKinds)];
    const fs::path file = engine::Content::Resolve(kind.file);
    const std::string original = [&] {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
    TemplateLibrary::Instance().Clear();
    try {
        kind.load(kind.file);
    } catch (const engine::ContentError& e) {
        // A refusal says which file ("file: field: why", the file it was sent to from there if so).
        if (std::string_view(e.what()).find(": ") == std::string_view::npos) __builtin_trap();
    }
    std::ofstream(file, std::ios::binary | std::ios::trunc) << original;
    return 0;
}
