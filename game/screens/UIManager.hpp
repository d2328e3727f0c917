// Animates the start screen: the camera's entry from above, the start button with its pulsing text,
// the upgrade menu sliding up from the bottom and the settings button sliding in from the left, and
// takes them away again when a run starts. The game flow decides when each step runs.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Settings.hpp"
#include "engine/ui/Label.hpp"

namespace rw {

class UIManager : public engine::Component {
public:
    /// Stops the camera following and eases it over 1 s from `startHeight` down to the start screen's
    /// height, overshooting on the way.
    void ShowCameraEnter(float startHeight);
    /// Shows the start button; its text pops in, then pulses between scale 1 and 1.1.
    void ShowStartButton();
    /// Removes the start button at once; its text fades out and the tap hint goes after 0.5 s.
    void HideStartButton();
    /// Slides the upgrade menu up into its place from HiddenMenuTravel() below it.
    void ShowUpgradeMenu();
    /// Sends the upgrade menu HiddenMenuTravel() below its place and deactivates it after 0.5 s.
    void HideUpgradeMenu();
    /// How far the upgrade menu moves down to hide: at least 600 canvas units, and far enough that
    /// its top edge (at rest, as laid out when the scene started) ends below the screen.
    float HiddenMenuTravel() const { return _menuTravel; }
    /// How far left the settings button slides out: at least 150 canvas units, and far enough that
    /// its right edge (at rest, as laid out when the scene started) ends beyond the left edge.
    float HiddenSettingsTravel() const { return _settingsTravel; }
    /// Slides the settings button in from HiddenSettingsTravel() to the left.
    void ShowSettings();
    void HideSettings();

    static void DescribeSettings(engine::Schema<UIManager>& s);

protected:
    void OnCreate() override;

private:
    engine::Ref<engine::GameObject> _settingsUI;
    engine::Ref<engine::GameObject> _tapToStartUI;
    engine::Ref<engine::GameObject> _startBtn;
    engine::Ref<engine::ui::Label> _startBtnTextUI;
    engine::Ref<engine::GameObject> _upgradeMenuUI;
    float _cameraHeightOnStart = 0;  ///< world height of the camera while the start screen shows
    float _menuTravel = 0;           // see HiddenMenuTravel()
    float _menuHiddenY = 0;          // the menu's world height once hidden
    float _settingsTravel = 0;       // see HiddenSettingsTravel()
};

}  // namespace rw
