/*
 * Turns pointer events into a pressed flag, a tint and the click event. Each state change ends in
 * ApplyTint, which derives the colour afresh from the two flags.
 */
#include "engine/ui/Button.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/ui/Graphic.hpp"

namespace engine::ui {

void Button::OnCreate() {
    // A graphic already set is kept; this is only the fallback.
    if (!_targetGraphic) _targetGraphic = GetComponent<Graphic>();
}

void Button::OnEnable() { ApplyTint(); }

void Button::OnDisable() {
    // A press does not survive disabling, so the button comes back released.
    _pressed = false;
    ApplyTint();
}

void Button::SetInteractable(bool interactable) {
    _interactable = interactable;
    if (!interactable) _pressed = false;
    ApplyTint();
}

void Button::OnPointerDown(const PointerEventData& event) {
    (void)event;
    _pressed = _interactable;
    ApplyTint();
}

void Button::OnPointerUp(const PointerEventData& event) {
    (void)event;
    _pressed = false;
    ApplyTint();
}

void Button::OnPointerClick(const PointerEventData& event) {
    (void)event;
    if (_interactable && IsActiveAndEnabled()) OnClick.Invoke();
}

void Button::ApplyTint() {
    Graphic* graphic = _targetGraphic.Get();
    if (!graphic) return;
    // Tested first, so the disabled tint wins over the pressed one.
    if (!_interactable)
        graphic->SetTint(_disabledTint);
    else if (_pressed)
        graphic->SetTint(_pressedTint);
    else
        graphic->SetTint(Color::White());
}

}  // namespace engine::ui
