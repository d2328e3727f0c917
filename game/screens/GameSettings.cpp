#include "game/screens/GameSettings.hpp"

#include <algorithm>

#include "engine/content/Localization.hpp"
#include "engine/content/SystemLocale.hpp"
#include "engine/core/Tween.hpp"
#include "engine/storage/Preferences.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/flow/VibrationManager.hpp"
#include "utils/AudioManager.hpp"
#include "utils/PelnorExtensions.hpp"
#include "utils/TimedActions.hpp"

namespace rw {
namespace {
constexpr float kMenuTravel = 1200;  // the closed menu waits at least this far above its place, canvas units

/// Absent or exactly 1 reads as on; anything else as off.
bool ReadSwitch(const char* key) {
    return !engine::Preferences::HasKey(key) || engine::Preferences::GetInt(key, 1) == 1;
}
}  // namespace

void GameSettings::DescribeSettings(engine::Schema<GameSettings>& s) {
    s.Field("_openBtn", &GameSettings::_openBtn);
    s.Field("_closeBtn", &GameSettings::_closeBtn);
    s.Field("_darkingUI", &GameSettings::_darkingUI);
    s.Field("_menu", &GameSettings::_menu);
    s.Field("_soundToggle", &GameSettings::_soundToggle);
    s.Field("_vibrationToggle", &GameSettings::_vibrationToggle);
    s.Field("_languageBtn", &GameSettings::_languageBtn);
    s.Field("_languageTextUI", &GameSettings::_languageTextUI);
    s.Field("_menuShowingDuration", &GameSettings::_menuShowingDuration);
}

bool GameSettings::IsSoundEnabled() { return AudioManager::IsSoundEnabled; }

void GameSettings::SetIsSoundEnabled(bool enabled) {
    AudioManager::IsSoundEnabled = enabled;
    engine::Preferences::SetInt(SOUND_ENABLED, enabled ? 1 : 0);
}

bool GameSettings::IsVibrationEnabled() { return VibrationManager::IsVibrationEnabled; }

void GameSettings::SetIsVibrationEnabled(bool enabled) {
    VibrationManager::IsVibrationEnabled = enabled;
    engine::Preferences::SetInt(VIBRATION_ENABLED, enabled ? 1 : 0);
}

void GameSettings::ApplyLanguage() {
    const std::string stored = engine::Preferences::GetString(LANGUAGE);
    if (!stored.empty() && engine::Localization::SetLanguage(stored)) return;
    const std::vector<std::string> preferred = engine::SystemLocale::Preferred();
    engine::Localization::SetLanguage(engine::Localization::Choose(preferred));
}

void GameSettings::ShowLanguage() {
    for (const auto& language : engine::Localization::Languages())
        if (language.code == engine::Localization::Current()) _languageTextUI->SetText(language.name);
}

// Switches at once: every keyed label and every screen that writes texts follows the change.
void GameSettings::OnLanguageClick() {
    const std::string next = engine::Localization::NextLanguage();
    if (!engine::Localization::SetLanguage(next)) return;
    engine::Preferences::SetString(LANGUAGE, next);
    engine::Preferences::Save();
    ShowLanguage();
}

void GameSettings::OnCreate() {
    ApplyLanguage();
    ShowLanguage();
    SetIsSoundEnabled(ReadSwitch(SOUND_ENABLED));
    SetIsVibrationEnabled(ReadSwitch(VIBRATION_ENABLED));
    // The switches show the loaded state before listening, so loading never writes back through them.
    _soundToggle->SetValue(AudioManager::IsSoundEnabled);
    _vibrationToggle->SetValue(VibrationManager::IsVibrationEnabled);
    KeepUntilDestroyed(_soundToggle->OnToggleStateChanged.Add<&GameSettings::OnSoundToggled>(this));
    KeepUntilDestroyed(_vibrationToggle->OnToggleStateChanged.Add<&GameSettings::OnVibrationToggled>(this));

    _isMenuActive = false;
    PelnorExtensions::Deactivate(_darkingUI->object());
    _darkingAlpha = _darkingUI->Alpha();
    _darkingUI->SetColor(engine::Color::Clear());

    // Up by at least kMenuTravel, and by as far as the menu reaches down from the top of its canvas,
    // so none of it shows while closed, however tall the menu or the screen.
    const auto* rect = _menu->GetComponent<engine::ui::RectTransform>();
    const auto reach = engine::ui::SubtreeCanvasBounds(*_menu);
    const engine::ui::Canvas* canvas = rect ? rect->GetCanvas() : nullptr;
    _menuTravel = kMenuTravel;
    if (reach && canvas) _menuTravel = std::max(kMenuTravel, canvas->Size().y - reach->min.y);
    engine::Transform& menu = _menu->transform();
    menu.SetLocalPosition(menu.LocalPosition() + engine::Vec3{0, _menuTravel, 0});

    KeepUntilDestroyed(_openBtn->OnClick.Add<&GameSettings::OnOpenClick>(this));
    KeepUntilDestroyed(_closeBtn->OnClick.Add<&GameSettings::OnCloseClick>(this));
    KeepUntilDestroyed(_languageBtn->OnClick.Add<&GameSettings::OnLanguageClick>(this));
}

// A choice the player makes goes to storage at once, so it survives the app being killed.
void GameSettings::OnSoundToggled(bool value) {
    SetIsSoundEnabled(value);
    engine::Preferences::Save();
}

void GameSettings::OnVibrationToggled(bool value) {
    SetIsVibrationEnabled(value);
    engine::Preferences::Save();
}

void GameSettings::SetMenuActive(bool active) {
    if (active == _isMenuActive) return;
    _isMenuActive = active;
    _openBtn->object().SetActive(!active);

    engine::GameObject& darking = _darkingUI->object();
    // A close that is still fading must not hide the dimmer of a menu opened again meanwhile.
    StopTask(_hideDarking);
    if (active) {
        PelnorExtensions::Activate(darking);
    } else {
        engine::Ref<engine::GameObject> dimmer = &darking;
        _hideDarking = PelnorExtensions::DoAfterSecondsRealtime(*this, _menuShowingDuration, [dimmer] {
            if (dimmer) PelnorExtensions::Deactivate(*dimmer);
        });
    }

    const engine::Ease ease = active ? engine::Ease::OutBack : engine::Ease::InBack;
    engine::Tweens::MoveBy(_menu->transform(), {0, active ? -_menuTravel : _menuTravel, 0}, _menuShowingDuration)
        .SetEase(ease)
        .SetUnscaled();
    engine::Ref<engine::ui::Image> image = _darkingUI;
    engine::Tweens::FloatTo(
        darking, [image] { return image ? image->Alpha() : 0.0f; },
        [image](float alpha) {
            if (image) image->SetAlpha(alpha);
        },
        active ? _darkingAlpha : 0.0f, _menuShowingDuration)
        .SetEase(ease)
        .SetUnscaled();
    MenuActiveChanged.Invoke(active);
}

}  // namespace rw
