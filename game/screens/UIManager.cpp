#include "game/screens/UIManager.hpp"

#include <algorithm>

#include "engine/core/Tween.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/RectTransform.hpp"
#include "utils/CameraFollow.hpp"
#include "utils/Easing.hpp"
#include "utils/PelnorExtensions.hpp"
#include "utils/TimedActions.hpp"

namespace rw {
namespace {
using engine::Ease;
using engine::Vec3;

constexpr float kMenuTravel = 600;      // the least the upgrade menu slides, canvas units
constexpr float kSettingsTravel = 150;  // the least the settings button slides
constexpr float kSlideSeconds = 0.5f;
}  // namespace

void UIManager::DescribeSettings(engine::Schema<UIManager>& s) {
    s.Field("_settingsUI", &UIManager::_settingsUI);
    s.Field("_tapToStartUI", &UIManager::_tapToStartUI);
    s.Field("_startBtn", &UIManager::_startBtn);
    s.Field("_startBtnTextUI", &UIManager::_startBtnTextUI);
    s.Field("_upgradeMenuUI", &UIManager::_upgradeMenuUI);
    s.Field("_cameraHeightOnStart", &UIManager::_cameraHeightOnStart);
}

// Measured once at rest, so the slides move by the same amount however far a tween has got: the
// upgrade menu, hung from the bottom edge, goes down by its top edge's height; the settings button,
// at the top-left corner, left by its right edge.
void UIManager::OnCreate() {
    const auto menu = engine::ui::SubtreeCanvasBounds(*_upgradeMenuUI);
    _menuTravel = std::max(kMenuTravel, menu ? menu->max.y : 0.0f);
    _menuHiddenY = _upgradeMenuUI->transform().Position().y - _menuTravel;
    const auto settings = engine::ui::SubtreeCanvasBounds(*_settingsUI);
    _settingsTravel = std::max(kSettingsTravel, settings ? settings->max.x : 0.0f);
}

void UIManager::ShowCameraEnter(float startHeight) {
    CameraFollow* camera = CameraFollow::main();
    if (!camera) return;
    camera->IsFollowing = false;
    engine::Ref<CameraFollow> follow = camera;
    const float endHeight = _cameraHeightOnStart;
    PelnorExtensions::DoForSeconds(*this, 1.0f, [follow, startHeight, endHeight](float t) {
        if (!follow) return;
        const float h = engine::LerpUnclamped(startHeight, endHeight, Easing::OutBack(t, 1.0f));
        follow->SetPosition({0, h, 0});
    });
}

void UIManager::ShowStartButton() {
    PelnorExtensions::Activate(*_startBtn);
    engine::Transform& text = _startBtnTextUI->transform();
    text.SetLocalScale({0, 0, 0});
    engine::Tweens::ScaleTo(text, Vec3::One(), 0.5f).SetEase(Ease::OutBack);
    engine::Tweens::ScaleTo(text, Vec3::One() * 1.1f, 0.5f).SetLoops(-1, engine::LoopType::Yoyo).SetDelay(0.5f);
}

void UIManager::HideStartButton() {
    // The text sits on the button, so the button fades with it and goes once the fade is over; a
    // button deactivated first would take its text along before anything could be seen fading.
    engine::Ref<engine::ui::Label> text = _startBtnTextUI;
    engine::Ref<engine::ui::Graphic> face = _startBtn->GetComponent<engine::ui::Graphic>();
    const float faceAlpha = face ? face->Alpha() : 0.0f;
    PelnorExtensions::DoForSeconds(*this, kSlideSeconds, [text, face, faceAlpha](float t) {
        const float left = engine::Clamp01(1.0f - t);
        if (text) text->SetColor({1, 1, 1, left});
        if (face) face->SetAlpha(faceAlpha * left);
    });
    engine::Ref<engine::GameObject> hint = _tapToStartUI;
    engine::Ref<engine::GameObject> button = _startBtn;
    PelnorExtensions::DoAfterSeconds(*this, kSlideSeconds, [hint, button] {
        if (hint) PelnorExtensions::Deactivate(*hint);
        if (button) PelnorExtensions::Deactivate(*button);
    });
}

void UIManager::ShowUpgradeMenu() {
    PelnorExtensions::Activate(*_upgradeMenuUI);
    engine::Transform& menu = _upgradeMenuUI->transform();
    menu.SetLocalPosition(menu.LocalPosition() - Vec3{0, _menuTravel, 0});
    engine::Tweens::MoveBy(menu, {0, _menuTravel, 0}, kSlideSeconds).SetEase(Ease::OutBack);
}

void UIManager::HideUpgradeMenu() {
    engine::Tweens::MoveWorldY(_upgradeMenuUI->transform(), _menuHiddenY, kSlideSeconds).SetEase(Ease::InBack);
    engine::Ref<engine::GameObject> menu = _upgradeMenuUI;
    PelnorExtensions::DoAfterSeconds(*this, kSlideSeconds, [menu] {
        if (menu) PelnorExtensions::Deactivate(*menu);
    });
}

void UIManager::ShowSettings() {
    engine::Transform& settings = _settingsUI->transform();
    settings.SetLocalPosition(settings.LocalPosition() - Vec3{_settingsTravel, 0, 0});
    engine::Tweens::MoveBy(settings, {_settingsTravel, 0, 0}, kSlideSeconds).SetEase(Ease::OutBack);
}

void UIManager::HideSettings() {
    engine::Tweens::MoveBy(_settingsUI->transform(), {-_settingsTravel, 0, 0}, kSlideSeconds).SetEase(Ease::InBack);
}

}  // namespace rw
