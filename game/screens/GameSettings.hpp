// The settings menu: drops down from the top over a dimmer and holds the sound and vibration
// switches and the language button. Both switches are process-wide flags (AudioManager,
// VibrationManager) kept in the stored preferences as 1 (on) or 0 (off); they are loaded here at
// every scene start, so the menu must be part of the scene. The menu moves in real time, so it also
// opens and closes while the game is paused (time scale 0) behind it.
//
// The language (engine::Localization) is the one stored under LANGUAGE once the player picked one
// with the button (which steps through the locale table's languages and switches at once); until
// then it follows the system's preferred locales, and the table's default where they name none.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Settings.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Label.hpp"
#include "utils/SwitchToggleUI.hpp"

namespace rw {

class GameSettings : public engine::Component {
public:
    static constexpr const char* SOUND_ENABLED = "settings-soundEnabled";
    static constexpr const char* VIBRATION_ENABLED = "settings-vibrationEnabled";
    static constexpr const char* LANGUAGE = "settings-language";

    /// The stored language when the table has it, else the best match of the system's locales.
    static void ApplyLanguage();

    static bool IsSoundEnabled();
    /// Sets the sound flag and stores it.
    static void SetIsSoundEnabled(bool enabled);
    static bool IsVibrationEnabled();
    /// Sets the vibration flag and stores it.
    static void SetIsVibrationEnabled(bool enabled);

    /// Opens or closes the menu over _menuShowingDuration seconds; the current state again does nothing.
    void SetMenuActive(bool active);
    bool IsMenuActive() const { return _isMenuActive; }
    /// Raised when the menu starts opening (true) or closing (false).
    engine::Event<bool> MenuActiveChanged;

    static void DescribeSettings(engine::Schema<GameSettings>& s);

protected:
    void OnCreate() override;

private:
    void OnOpenClick() { SetMenuActive(true); }
    void OnCloseClick() { SetMenuActive(false); }
    void OnSoundToggled(bool value);
    void OnVibrationToggled(bool value);
    void OnLanguageClick();
    void ShowLanguage();

    engine::Ref<engine::ui::Button> _openBtn;  ///< hidden while the menu is open
    engine::Ref<engine::ui::Button> _closeBtn;
    engine::Ref<engine::ui::Image> _darkingUI;  ///< full-screen dimmer behind the menu
    engine::Ref<engine::GameObject> _menu;
    engine::Ref<SwitchToggleUI> _soundToggle;
    engine::Ref<SwitchToggleUI> _vibrationToggle;
    engine::Ref<engine::ui::Button> _languageBtn;
    engine::Ref<engine::ui::Label> _languageTextUI;  ///< the name of the language in use
    float _menuShowingDuration = 0;                  ///< seconds of opening and of closing

    bool _isMenuActive = false;
    float _menuTravel = 0;    // how far above its place the closed menu waits, canvas units
    float _darkingAlpha = 0;  // the dimmer's authored alpha, reached when open
    engine::TaskHandle _hideDarking;
};

}  // namespace rw
