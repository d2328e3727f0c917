#include "game/flow/GameScene.hpp"

#include <vector>

#include "engine/content/Localization.hpp"
#include "engine/content/TemplateLibrary.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/ui/Label.hpp"
#include "game/flow/GameComponents.hpp"

namespace rw {

void GameScene::Preload(const std::string& scenePath, bool withDebugPanel) {
    RegisterAllComponents();
#ifdef ROOTWARD_DEBUG_PANEL
    engine::TemplateLibrary::Instance().SetIncludeDebugOnly(withDebugPanel);
#else
    (void)withDebugPanel;
    engine::TemplateLibrary::Instance().SetIncludeDebugOnly(false);
#endif
    engine::Localization::Load(kLocalePath);
    const engine::GameObject& document = engine::TemplateLibrary::Instance().Get(scenePath);
    // A label's text key must name a string of the table: a typo would put the key on screen.
    std::vector<engine::ui::Label*> labels;
    document.GetComponentsInChildren(labels, true);
    for (const engine::ui::Label* label : labels)
        if (!label->TextKey().empty() && !engine::Localization::Has(label->TextKey()))
            throw engine::ContentError(scenePath, label->object().Name() + ".Label.textKey",
                                       "\"" + label->TextKey() + "\" is not a string of " + kLocalePath);
}

void GameScene::Build(engine::Scene& scene, const std::string& scenePath) {
    const engine::GameObject& document = engine::TemplateLibrary::Instance().Get(scenePath);
    // One copy of the whole document, so that references between its parts point into the copy.
    scene.Instantiate(document);
}

}  // namespace rw
