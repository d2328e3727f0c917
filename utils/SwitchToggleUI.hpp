// An animated on/off switch: the knob (a SliderUI) swings to its side with an elastic overshoot over
// _switchDuration seconds, and the on/off decorations swap at half time. Both animations are timed
// tasks on this component and read the state at every step, so a second change during a running
// animation starts another one alongside and both follow the latest state. They stop when the
// switch's object is deactivated.
#pragma once

#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Settings.hpp"
#include "engine/ui/PointerClickReceiver.hpp"
#include "utils/SliderUI.hpp"

namespace rw {

class SwitchToggleUI : public engine::Component, public engine::ui::PointerClickReceiver {
public:
    /// Sets the state, starts the knob and decoration animations and raises OnToggleStateChanged.
    void SetValue(bool value);
    /// SetValue(!current).
    void Toggle();
    bool Value() const { return _value; }

    /// A click: Toggle(), then the _onToggle listeners (the only path that invokes them).
    void OnPointerClick(const engine::ui::PointerEventData& event) override;

    /// Raised by every SetValue, with the new state.
    engine::Event<bool> OnToggleStateChanged;
    /// Listeners invoked after a click only.
    engine::Event<>& OnToggle() { return _onToggle; }

    static void DescribeSettings(engine::Schema<SwitchToggleUI>& s) {
        s.Field("_tumblerSliderUI", &SwitchToggleUI::_tumblerSliderUI);
        s.Optional("_onUI", &SwitchToggleUI::_onUI);
        s.Optional("_offUI", &SwitchToggleUI::_offUI);
        s.Field("_switchDuration", &SwitchToggleUI::_switchDuration);
    }

private:
    void ShowDecorations();

    engine::Ref<SliderUI> _tumblerSliderUI;               ///< the knob
    std::vector<engine::Ref<engine::GameObject>> _onUI;   ///< shown while on
    std::vector<engine::Ref<engine::GameObject>> _offUI;  ///< shown while off
    float _switchDuration = 0.0f;                         ///< seconds of the knob animation
    engine::Event<> _onToggle;
    bool _value = false;
};

}  // namespace rw
