/*
 * Hands a typed int to the listeners on a button click, then resets the input.
 */
#include "debug_ui/DebugIntAction.hpp"

#include "debug_ui/DebugBindings.hpp"
#include "debug_ui/DebugNumberText.hpp"

namespace rw {

void DebugIntAction::DescribeSettings(engine::Schema<DebugIntAction>& s) {
    s.Optional("_onClick", &DebugIntAction::_onClick);
    s.Field("_input", &DebugIntAction::_input);
    s.Field("_button", &DebugIntAction::_button);
}

void DebugIntAction::OnCreate() { _input->SetContentType(engine::ui::InputContentType::Integer); }

void DebugIntAction::OnStart() { _button->onClick.Add<&DebugIntAction::OnButtonClick>(this); }

void DebugIntAction::OnDestroy() {
    if (_button) _button->onClick.Remove<&DebugIntAction::OnButtonClick>(this);
}

void DebugIntAction::OnButtonClick() {
    const auto value = DebugNumberText::ParseInt(_input->Text());
    // With no number, neither listeners nor the reset below run.
    if (!value) return;
    DebugBindings<int>::Invoke(_onClick, scene(), *value);
    OnClick.Invoke(*value);
    // Comes last, after both groups of listeners have had the number, so the next click starts
    // from zero.
    _input->SetText("0");
}

}  // namespace rw
