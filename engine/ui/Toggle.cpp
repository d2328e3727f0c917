/*
 * Holds an on/off state and mirrors it onto the check mark object.
 */
#include "engine/ui/Toggle.hpp"

#include "engine/core/GameObject.hpp"

namespace engine::ui {

void Toggle::SetIsOn(bool on) {
    if (on == _isOn) return;
    SetIsOnWithoutNotify(on);
    // Comes last, so listeners find the state and the check mark already updated.
    OnValueChanged.Invoke(_isOn);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    _isOn = on;
    ShowState();
}

void Toggle::OnPointerClick(const PointerEventData& event) {
    (void)event;
    if (_interactable && IsActiveAndEnabled()) SetIsOn(!_isOn);
}

void Toggle::ShowState() {
    if (GameObject* mark = _checkMark.Get()) mark->SetActive(_isOn);
}

}  // namespace engine::ui
