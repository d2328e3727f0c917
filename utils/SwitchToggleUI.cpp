/*
 * Stores the new state, starts two tasks in real time that read it as they run, and raises the
 * change event at once, while the knob is still moving.
 */
#include "utils/SwitchToggleUI.hpp"

#include "utils/Easing.hpp"
#include "utils/PelnorExtensions.hpp"
#include "utils/TimedActions.hpp"

namespace rw {

namespace {
constexpr float kKnobAmplitude = 1.5f;
constexpr float kKnobPeriod = 1.0f;
}  // namespace

void SwitchToggleUI::SetValue(bool value) {
    _value = value;
    // Real time: the switch also answers in the settings menu of a paused game.
    PelnorExtensions::DoForSecondsRealtime(*this, _switchDuration, [this](float t) {
        // Switching off runs the same curve backwards: t = 0.25 eases 0.75, and the final t = 1
        // eases 0.
        const float x = _value ? t : 1.0f - t;
        if (SliderUI* knob = _tumblerSliderUI.Get())
            knob->SetValue(Easing::InOutElastic(x, kKnobAmplitude, kKnobPeriod));
    });
    PelnorExtensions::DoAfterSecondsRealtime(*this, _switchDuration * 0.5f, [this] { ShowDecorations(); });
    OnToggleStateChanged.Invoke(_value);
}

void SwitchToggleUI::Toggle() { SetValue(!_value); }

void SwitchToggleUI::OnPointerClick(const engine::ui::PointerEventData& event) {
    (void)event;
    // The state changes first, so _onToggle listeners that read Value() get the new one.
    Toggle();
    _onToggle.Invoke();
}

void SwitchToggleUI::ShowDecorations() {
    PelnorExtensions::SetActive(_onUI, _value);
    PelnorExtensions::SetActive(_offUI, !_value);
}

}  // namespace rw
