/*
 * Hands a typed float to the listeners on a button click, then resets the input.
 */
#include "debug_ui/DebugFloatAction.hpp"

#include "debug_ui/DebugBindings.hpp"
#include "debug_ui/DebugNumberText.hpp"

namespace rw {

void DebugFloatAction::DescribeSettings(engine::Schema<DebugFloatAction>& s) {
    s.Optional("_onClick", &DebugFloatAction::_onClick);
    s.Field("_input", &DebugFloatAction::_input);
    s.Field("_button", &DebugFloatAction::_button);
}

void DebugFloatAction::OnCreate() { _input->SetContentType(engine::ui::InputContentType::Decimal); }

void DebugFloatAction::OnStart() { _button->onClick.Add<&DebugFloatAction::OnButtonClick>(this); }

void DebugFloatAction::OnDestroy() {
    if (_button) _button->onClick.Remove<&DebugFloatAction::OnButtonClick>(this);
}

void DebugFloatAction::OnButtonClick() {
    const auto value = DebugNumberText::ParseFloat(_input->Text());
    // Leaves the text in place, so the user can correct it and click again.
    if (!value) return;
    // The number was read before this call, so bindings and event listeners get the same value
    // even if one of them edits the input.
    DebugBindings<float>::Invoke(_onClick, scene(), *value);
    OnClick.Invoke(*value);
    _input->SetText("0");
}

}  // namespace rw
