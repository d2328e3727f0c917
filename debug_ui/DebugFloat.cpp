/*
 * Connects a text input to a stored float: typed text is parsed and, if valid, goes through
 * OnValueChanged to the listeners and the preferences.
 */
#include "debug_ui/DebugFloat.hpp"

#include "debug_ui/DebugNumberText.hpp"
#include "engine/Log.hpp"

namespace rw {

void DebugFloat::DescribeSettings(engine::Schema<DebugFloat>& s) {
    DescribeFieldSettings(s);
    s.Field("_input", &DebugFloat::_input);
}

void DebugFloat::OnCreate() {
    _input->SetContentType(engine::ui::InputContentType::Decimal);
    // Shows the stored or default number in the input, which already has its content type, before
    // ParseValue starts to listen.
    DebugField::OnCreate();
    _input->OnValueChanged.Add<&DebugFloat::ParseValue>(this);
}

void DebugFloat::OnDestroy() {
    if (_input) _input->OnValueChanged.Remove<&DebugFloat::ParseValue>(this);
}

void DebugFloat::ParseValue(const std::string& text) {
    // Text that fails to parse leaves Value and the stored preference as they were.
    if (const auto value = DebugNumberText::ParseFloat(text))
        OnValueChanged(*value);
    else
        engine::Log::Error("Can not parse '" + text + "' to float");
}

void DebugFloat::SetValueToUI(float value) {
    if (engine::ui::InputField* input = _input.Get()) input->SetTextWithoutNotify(DebugNumberText::ToText(value));
}

float DebugFloat::GetPrefsValue() { return engine::Preferences::GetFloat(Label, 0.0f); }

void DebugFloat::SavePrefsValue() { engine::Preferences::SetFloat(Label, Value); }

}  // namespace rw
