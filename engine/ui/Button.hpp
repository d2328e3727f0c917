// A pressable element: raises OnClick when the pointer is released on it after pressing it there.
// While held it tints its target graphic with the pressed tint; while not interactable it takes
// presses (nothing below it reacts) but ignores them, tinted with the disabled tint.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Settings.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/PointerClickReceiver.hpp"
#include "engine/ui/PointerPressReceiver.hpp"

namespace engine::ui {

class Button : public Component, public PointerClickReceiver, public PointerPressReceiver {
public:
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable);
    /// Held down by the pointer right now.
    bool IsPressed() const { return _pressed; }

    /// Raised on a click; Add(callable) or Add<&C::M>(object) returns the Subscription to keep.
    Event<> OnClick;

    void OnPointerClick(const PointerEventData& event) override;
    void OnPointerDown(const PointerEventData& event) override;
    void OnPointerUp(const PointerEventData& event) override;

    static void DescribeSettings(Schema<Button>& s) {
        s.Optional("interactable", &Button::_interactable);
        s.Optional("targetGraphic", &Button::_targetGraphic);
        s.Optional("pressedTint", &Button::_pressedTint);
        s.Optional("disabledTint", &Button::_disabledTint);
    }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void ApplyTint();

    bool _interactable = true;
    Ref<Graphic> _targetGraphic;  ///< tinted graphic; the one on the button's own object when not set
    Color _pressedTint{0.78f, 0.78f, 0.78f, 1.0f};
    Color _disabledTint{0.78f, 0.78f, 0.78f, 0.5f};
    bool _pressed = false;
};

}  // namespace engine::ui
