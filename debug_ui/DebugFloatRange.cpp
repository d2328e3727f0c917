/*
 * Maps a slider position to a float between two bounds and back. A slider move goes through
 * TransformValue to OnValueChanged, which stores the number and refreshes its label.
 */
#include "debug_ui/DebugFloatRange.hpp"

#include <algorithm>

#include "debug_ui/DebugNumberText.hpp"

namespace rw {

void DebugFloatRange::DescribeSettings(engine::Schema<DebugFloatRange>& s) {
    DescribeFieldSettings(s);
    s.Field("_minValue", &DebugFloatRange::_minValue);
    s.Field("_maxValue", &DebugFloatRange::_maxValue);
    s.Field("_slider", &DebugFloatRange::_slider);
    s.Optional("_valueFormat", &DebugFloatRange::_valueFormat);
    s.Field("_valueUI", &DebugFloatRange::_valueUI);
}

void DebugFloatRange::OnValidate() {
    // std::clamp needs its low bound first, so min and max sort bounds authored in reverse: with
    // 10 and 2, a default of 20 becomes 10. This comes before the base call, which shows the
    // default.
    DefaultValue = std::clamp(DefaultValue, std::min(_minValue, _maxValue), std::max(_minValue, _maxValue));
    DebugField::OnValidate();
}

void DebugFloatRange::OnCreate() {
    DebugField::OnCreate();
    _slider->OnValueChanged.Add<&DebugFloatRange::TransformValue>(this);
}

void DebugFloatRange::OnDestroy() {
    if (_slider) _slider->OnValueChanged.Remove<&DebugFloatRange::TransformValue>(this);
}

// With bounds 2 and 10, a position of 0.25 gives 4.
void DebugFloatRange::TransformValue(float t) { OnValueChanged(engine::Lerp(_minValue, _maxValue, t)); }

void DebugFloatRange::OnValueChanged(float value) {
    DebugField::OnValueChanged(value);
    // Updates the text alone; a slider that caused the change already stands at the right
    // position.
    if (engine::ui::Label* label = _valueUI.Get()) label->SetText(DebugNumberText::Format(Value, _valueFormat));
}

void DebugFloatRange::SetValueToUI(float value) {
    if (engine::ui::Slider* slider = _slider.Get())
        slider->SetValueWithoutNotify(engine::InverseLerp(_minValue, _maxValue, value));
    if (engine::ui::Label* label = _valueUI.Get()) label->SetText(DebugNumberText::Format(value, _valueFormat));
}

float DebugFloatRange::GetPrefsValue() { return engine::Preferences::GetFloat(Label, 0.0f); }

void DebugFloatRange::SavePrefsValue() { engine::Preferences::SetFloat(Label, Value); }

}  // namespace rw
