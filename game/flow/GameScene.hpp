// The single game scene: built from content for the window and for headless runs alike.
#pragma once

#include <string>

namespace engine {
class Scene;
}

namespace rw {

class GameScene {
public:
    /// Content path of the scene document.
    static constexpr const char* kScenePath = "scenes/game.json";
    /// Content path of the locale table: every on-screen text in every language.
    static constexpr const char* kLocalePath = "config/locale.json";

    /// Loads the locale table and every template and asset the scene needs, and refuses bad content
    /// before anything starts (ContentError naming the file and field). `withDebugPanel` false leaves the
    /// developer panel out of the scene as release builds do (they never have it, whatever is asked).
    static void Preload(const std::string& scenePath = kScenePath, bool withDebugPanel = true);
    /// Builds the scene's objects (the engine's scene builder).
    static void Build(engine::Scene& scene, const std::string& scenePath = kScenePath);
};

}  // namespace rw
