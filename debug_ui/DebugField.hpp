// An editable debug value of type T (bool, int or float) bound to game values. It keeps its value in
// the stored preferences under its label and hands the stored value (or the default) to its
// listeners at every creation, so tuning survives restarts.
//
// Content settings: "Label" (shown, and the preference key), "DefaultValue", "OnInput" (a list of
// DebugBinding listeners) and "_labelUI" (optional). Code listeners go on the OnInput event.
#pragma once

#include <string>
#include <type_traits>
#include <vector>

#include "debug_ui/BaseDebugField.hpp"
#include "debug_ui/DebugBinding.hpp"
#include "debug_ui/DebugBindings.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Settings.hpp"
#include "engine/storage/Preferences.hpp"
#include "engine/ui/Label.hpp"

namespace rw {

template <class T>
class DebugField : public BaseDebugField {
public:
    /// Raised with every new value (also once at creation), after the content's bindings.
    engine::Event<T> OnInput;

    const std::string& GetLabel() const { return Label; }
    T GetValue() const { return Value; }
    T GetDefaultValue() const { return DefaultValue; }

    /// Takes the default as a new value (listeners and preference) and shows it.
    void ResetToDefault() override {
        OnValueChanged(DefaultValue);
        SetValueToUI(Value);
    }

protected:
    /// The authored look: the label shows Label and the control shows DefaultValue. Run at creation,
    /// before the stored value (if any) is shown.
    virtual void OnValidate() {
        if (engine::ui::Label* label = _labelUI.Get()) label->SetText(Label);
        SetValueToUI(DefaultValue);
    }

    /// Subclasses call this first in their own OnCreate, then wire their control.
    void OnCreate() override {
        OnValidate();
        Value = DefaultValue;
        if (engine::Preferences::HasKey(Label)) {
            Value = GetPrefsValue();
            SetValueToUI(Value);
        }
        RaiseOnInput();
    }

    void OnStart() override {}

    /// A new value from the control: kept, handed to the listeners and stored.
    virtual void OnValueChanged(T value) {
        Value = value;
        RaiseOnInput();
        SavePrefsValue();
    }

    /// Shows `value` on the control without raising its change event.
    virtual void SetValueToUI(T value) = 0;
    virtual T GetPrefsValue() = 0;
    virtual void SavePrefsValue() = 0;

    /// The preference under Label as a T (bools are stored as the integers 0 and 1), and its writing;
    /// what the subclasses' GetPrefsValue and SavePrefsValue use.
    T StoredValue() const {
        if constexpr (std::is_same_v<T, bool>)
            return engine::Preferences::GetInt(Label, 0) != 0;
        else if constexpr (std::is_same_v<T, int>)
            return engine::Preferences::GetInt(Label, 0);
        else
            return engine::Preferences::GetFloat(Label, 0.0f);
    }
    void StoreValue() const {
        if constexpr (std::is_same_v<T, bool>)
            engine::Preferences::SetInt(Label, Value ? 1 : 0);
        else if constexpr (std::is_same_v<T, int>)
            engine::Preferences::SetInt(Label, Value);
        else
            engine::Preferences::SetFloat(Label, Value);
    }

    template <class F>
    static void DescribeFieldSettings(engine::Schema<F>& s) {
        s.Field("Label", &F::Label);
        s.Optional("DefaultValue", &F::DefaultValue);
        s.Optional("OnInput", &F::_onInput);
        s.Optional("_labelUI", &F::_labelUI);
    }

    std::string Label;
    T DefaultValue{};
    T Value{};

private:
    void RaiseOnInput() {
        DebugBindings<T>::Invoke(_onInput, scene(), Value);
        OnInput.Invoke(Value);
    }

    std::vector<DebugBinding> _onInput;
    engine::Ref<engine::ui::Label> _labelUI;
};

}  // namespace rw
