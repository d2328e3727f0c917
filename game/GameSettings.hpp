// The settings menu: drops down from the top over a dimmer and holds the sound and vibration
// switches. Both switches are process-wide flags (AudioManager, VibrationManager) kept in the stored
// preferences as 1 (on) or 0 (off); they are loaded here at every scene start, so the menu must be
// part of the scene. The menu moves in real time, so it also opens and closes while the game is
// paused (time scale 0) behind it.
#pragma once

#include "engine/Component.hpp"
#include "engine/Event.hpp"
#include "engine/GameObject.hpp"
#include "engine/Settings.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "utils/SwitchToggleUI.hpp"

namespace rw {

class GameSettings : public engine::Component {
public:
    static constexpr const char* SOUND_ENABLED = "settings-soundEnabled";
    static constexpr const char* VIBRATION_ENABLED = "settings-vibrationEnabled";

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
    void OnDestroy() override;

private:
    void OnOpenClick() { SetMenuActive(true); }
    void OnCloseClick() { SetMenuActive(false); }
    void OnSoundToggled(bool value);
    void OnVibrationToggled(bool value);

    engine::Ref<engine::ui::Button> _openBtn;  ///< hidden while the menu is open
    engine::Ref<engine::ui::Button> _closeBtn;
    engine::Ref<engine::ui::Image> _darkingUI;  ///< full-screen dimmer behind the menu
    engine::Ref<engine::GameObject> _menu;
    engine::Ref<SwitchToggleUI> _soundToggle;
    engine::Ref<SwitchToggleUI> _vibrationToggle;
    float _menuShowingDuration = 0;  ///< seconds of opening and of closing

    bool _isMenuActive = false;
    float _darkingAlpha = 0;  // the dimmer's authored alpha, reached when open
    engine::TaskHandle _hideDarking;
};

}  // namespace rw
