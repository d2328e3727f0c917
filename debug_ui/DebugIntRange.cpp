/*
 * Maps a slider position to a whole number between two bounds and back. After each change the
 * slider is moved to the exact position of the number kept.
 */
#include "debug_ui/DebugIntRange.hpp"

#include <algorithm>
#include <cmath>

#include "debug_ui/DebugNumberText.hpp"

namespace rw {

void DebugIntRange::DescribeSettings(engine::Schema<DebugIntRange>& s) {
    DescribeFieldSettings(s);
    s.Field("_minValue", &DebugIntRange::_minValue);
    s.Field("_maxValue", &DebugIntRange::_maxValue);
    s.Field("_slider", &DebugIntRange::_slider);
    s.Optional("_valueFormat", &DebugIntRange::_valueFormat);
    s.Field("_valueUI", &DebugIntRange::_valueUI);
}

void DebugIntRange::OnValidate() {
    // Sorts the bounds because std::clamp requires low before high; the base then shows a default
    // that lies within them.
    DefaultValue = std::clamp(DefaultValue, std::min(_minValue, _maxValue), std::max(_minValue, _maxValue));
    DebugField::OnValidate();
}

void DebugIntRange::OnCreate() {
    DebugField::OnCreate();
    _slider->OnValueChanged.Add<&DebugIntRange::TransformValue>(this);
}

void DebugIntRange::OnDestroy() {
    if (_slider) _slider->OnValueChanged.Remove<&DebugIntRange::TransformValue>(this);
}

void DebugIntRange::TransformValue(float t) {
    const float value = engine::Lerp(static_cast<float>(_minValue), static_cast<float>(_maxValue), t);
    // Cuts towards zero: with bounds 0 and 3, position 0.9 gives 2.7 and so 2, and 3 is reached at
    // the very end of the slider.
    OnValueChanged(static_cast<int>(std::trunc(value)));
}

void DebugIntRange::OnValueChanged(int value) {
    DebugField::OnValueChanged(value);
    // Snaps the slider to the whole number: in the same example, from 0.9 back to about 0.67.
    // SetValueToUI doesn't notify, so TransformValue isn't called again.
    SetValueToUI(Value);
}

void DebugIntRange::SetValueToUI(int value) {
    if (engine::ui::Slider* slider = _slider.Get())
        slider->SetValueWithoutNotify(
            engine::InverseLerp(static_cast<float>(_minValue), static_cast<float>(_maxValue), static_cast<float>(value)));
    if (engine::ui::Label* label = _valueUI.Get())
        label->SetText(DebugNumberText::Format(static_cast<float>(value), _valueFormat));
}

int DebugIntRange::GetPrefsValue() { return engine::Preferences::GetInt(Label, 0); }

void DebugIntRange::SavePrefsValue() { engine::Preferences::SetInt(Label, Value); }

}  // namespace rw
