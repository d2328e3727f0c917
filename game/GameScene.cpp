#include "game/GameScene.hpp"

#include "engine/Scene.hpp"
#include "engine/TemplateLibrary.hpp"
#include "game/GameComponents.hpp"

namespace rw {

void GameScene::Preload(const std::string& scenePath) {
    RegisterAllComponents();
    engine::TemplateLibrary::Instance().Get(scenePath);
}

void GameScene::Build(engine::Scene& scene, const std::string& scenePath) {
    const engine::GameObject& document = engine::TemplateLibrary::Instance().Get(scenePath);
    // The document's root is a holder; its children are the scene's root objects.
    for (engine::Transform* child : document.transform().Children()) scene.Instantiate(child->object());
}

}  // namespace rw
