// An on/off control: a click flips it. The optional check mark object is shown while it is on.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Settings.hpp"
#include "engine/ui/PointerClickReceiver.hpp"

namespace engine::ui {

class Toggle : public Component, public PointerClickReceiver {
public:
    bool IsOn() const { return _isOn; }
    /// Changes the state; raises OnValueChanged only when it really changes.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable) { _interactable = interactable; }

    /// Raised with the new state.
    Event<bool> OnValueChanged;

    void OnPointerClick(const PointerEventData& event) override;

    static void DescribeSettings(Schema<Toggle>& s) {
        s.Optional("isOn", &Toggle::_isOn);
        s.Optional("interactable", &Toggle::_interactable);
        s.Optional("checkMark", &Toggle::_checkMark);
    }

protected:
    void OnCreate() override { ShowState(); }

private:
    void ShowState();

    bool _isOn = false;
    bool _interactable = true;
    Ref<GameObject> _checkMark;
};

}  // namespace engine::ui
