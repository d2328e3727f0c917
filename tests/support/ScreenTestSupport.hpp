// Shared pieces of the screen, tutorial and debug panel tests: registration of every component type
// they name, JSON helpers for small UI documents, and a fixture that spawns documents into a
// headless scene with fresh preferences, pointer, templates and haptics.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "debug_ui/DebugComponents.hpp"
#include "engine/content/Localization.hpp"
#include "engine/content/TemplateLibrary.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/haptics/HapticsService.hpp"
#include "engine/input/InputComponents.hpp"
#include "engine/render/RenderComponents.hpp"
#include "engine/storage/Preferences.hpp"
#include "engine/ui/PointerRouter.hpp"
#include "engine/ui/UiComponents.hpp"
#include "game/flow/GameScene.hpp"
#include "game/flow/VibrationManager.hpp"
#include "game/screens/ScreenComponents.hpp"
#include "tests/support/EngineHarness.hpp"
#include "utils/AudioManager.hpp"
#include "utils/SoundComponents.hpp"
#include "utils/WidgetComponents.hpp"

namespace rw::test {

inline void RegisterScreenTestComponents() {
    static const bool registered = [] {
        auto& r = engine::ComponentRegistry::Instance();
        engine::RegisterRenderComponents(r);
        engine::RegisterInputComponents(r);
        engine::ui::RegisterUiComponents(r);
        RegisterWidgetComponents(r);
        RegisterSoundComponents(r);  // also CameraFollow
        RegisterScreenComponents(r);
        RegisterDebugComponents(r);
        return true;
    }();
    (void)registered;
}

/// A UI element: a RectTransform (with `rect` settings) and further components. The lists are vectors
/// rather than JSON values: a one-element brace list would make a JSON value of its element with clang.
inline engine::Json UiNode(const std::string& name, const std::vector<engine::Json>& components = {},
                           const std::vector<engine::Json>& children = {}, engine::Json rect = engine::Json::object()) {
    engine::Json all = engine::Json::array({{{"type", "RectTransform"}, {"settings", rect}}});
    for (auto& c : components) all.push_back(c);
    return {{"name", name}, {"components", all}, {"children", engine::Json(children)}};
}

inline engine::Json Comp(const std::string& type, engine::Json settings = engine::Json::object()) {
    return {{"type", type}, {"settings", settings}};
}

class ScreenFixture : public ::testing::Test {
public:
    static engine::GameObject& At(engine::GameObject* root, const std::string& path) {
        engine::Transform* t = root->transform().Find(path);
        EXPECT_NE(t, nullptr) << path;
        return t->object();
    }
    template <class T>
    static T* Get(engine::GameObject* root, const std::string& path) {
        return At(root, path).GetComponent<T>();
    }
    static float ScaleX(engine::GameObject* root, const std::string& path) {
        return At(root, path).transform().LocalScale().x;
    }

protected:
    void SetUp() override {
        RegisterScreenTestComponents();
        engine::Preferences::ResetForTests();
        engine::ui::PointerRouter::Reset();
        engine::TemplateLibrary::Instance().Clear();
        engine::HapticsService::SetBackend(nullptr);
        engine::HapticsService::Recording()->ClearLog();
        AudioManager::IsSoundEnabled = false;
        VibrationManager::IsVibrationEnabled = true;
        engine::Localization::Load(GameScene::kLocalePath);  // the content's texts, in its default language
    }
    void TearDown() override {
        engine::Time::SetTimeScale(1);
        VibrationManager::IsVibrationEnabled = false;
        AudioManager::IsSoundEnabled = false;
        engine::Preferences::ResetForTests();
        engine::TemplateLibrary::Instance().Clear();
        engine::Localization::Unload();
    }

    /// Instances a document given inline.
    engine::GameObject* Spawn(const engine::Json& node) {
        const auto& proto = engine::TemplateLibrary::Instance().Add("test/doc" + std::to_string(++_documents), node);
        return h.Scene().Instantiate(proto);
    }
    /// Instances a content file.
    engine::GameObject* SpawnContent(const std::string& path) {
        return h.Scene().Instantiate(engine::TemplateLibrary::Instance().Get(path));
    }
    static int Haptics(engine::HapticType type) { return engine::HapticsService::Recording()->Count(type); }

    /// Runs frames of `dt` until `seconds` of game time passed since `start` (within 1e-6 s).
    void RunUntil(double start, double seconds, float dt) {
        while (engine::Time::GameTime() - start < seconds - 1e-6) h.Frame(dt);
    }

    EngineHarness h;
    int _documents = 0;
};

}  // namespace rw::test
