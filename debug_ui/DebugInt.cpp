/*
 * Connects a text input to a stored int, passing on each edit that parses.
 */
#include "debug_ui/DebugInt.hpp"

#include "debug_ui/DebugNumberText.hpp"

namespace rw {

void DebugInt::DescribeSettings(engine::Schema<DebugInt>& s) {
    DescribeFieldSettings(s);
    s.Field("_input", &DebugInt::_input);
}

void DebugInt::OnCreate() {
    _input->SetContentType(engine::ui::InputContentType::Integer);
    // Fills the input from the stored or default value before ParseValue is added as a listener.
    DebugField::OnCreate();
    _input->OnValueChanged.Add<&DebugInt::ParseValue>(this);
}

void DebugInt::OnDestroy() {
    if (_input) _input->OnValueChanged.Remove<&DebugInt::ParseValue>(this);
}

void DebugInt::ParseValue(const std::string& text) {
    // Text that does not parse is ignored without a log line, so Value keeps the last number that
    // parsed.
    if (const auto value = DebugNumberText::ParseInt(text)) OnValueChanged(*value);
}

void DebugInt::SetValueToUI(int value) {
    if (engine::ui::InputField* input = _input.Get()) input->SetTextWithoutNotify(DebugNumberText::ToText(value));
}

int DebugInt::GetPrefsValue() { return engine::Preferences::GetInt(Label, 0); }

void DebugInt::SavePrefsValue() { engine::Preferences::SetInt(Label, Value); }

}  // namespace rw
