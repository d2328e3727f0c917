// The common click feedback of the game's buttons: a short bounce of the pressed button, the sound
// "tap" and a selection haptic.
#pragma once

#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Settings.hpp"
#include "engine/ui/Button.hpp"

namespace rw {

class ButtonsUIManager : public engine::Component {
public:
    /// The sound "tap" and a selection haptic.
    static void PlayBtnSound();

    static void DescribeSettings(engine::Schema<ButtonsUIManager>& s) {
        s.Field("_buttons", &ButtonsUIManager::_buttons);
    }

protected:
    void OnCreate() override;

private:
    void OnButtonClick(std::size_t index);

    std::vector<engine::Ref<engine::ui::Button>> _buttons;
    std::vector<engine::TaskHandle> _bounces;  // the running bounce of each button
};

}  // namespace rw
