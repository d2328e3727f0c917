#include "game/GameScene.hpp"

#include "engine/Scene.hpp"
#include "engine/TemplateLibrary.hpp"
#include "game/GameComponents.hpp"

namespace rw {

void GameScene::Preload(const std::string& scenePath, bool withDebugPanel) {
    RegisterAllComponents();
#ifdef ROOTWARD_DEBUG_PANEL
    engine::TemplateLibrary::Instance().SetIncludeDebugOnly(withDebugPanel);
#else
    (void)withDebugPanel;
    engine::TemplateLibrary::Instance().SetIncludeDebugOnly(false);
#endif
    engine::TemplateLibrary::Instance().Get(scenePath);
}

void GameScene::Build(engine::Scene& scene, const std::string& scenePath) {
    const engine::GameObject& document = engine::TemplateLibrary::Instance().Get(scenePath);
    // One copy of the whole document, so that references between its parts point into the copy.
    scene.Instantiate(document);
}

}  // namespace rw
