// A debug number typed into an input field, stored as a preference of its type. Every keystroke that
// leaves a parsable number takes it as the new value; other text changes nothing (a decimal field also
// logs it). T is int (an integer input) or float (a decimal input, "." decimal mark).
//
// Content settings: those of DebugField and "_input".
#pragma once

#include <string>
#include <type_traits>

#include "debug_ui/DebugField.hpp"
#include "debug_ui/DebugNumberText.hpp"
#include "engine/diagnostics/Log.hpp"
#include "engine/ui/InputField.hpp"

namespace rw {

template <class T>
class DebugNumber : public DebugField<T> {
    static_assert(std::is_same_v<T, int> || std::is_same_v<T, float>);

protected:
    template <class S>
    static void DescribeNumberSettings(engine::Schema<S>& s) {
        DebugField<T>::DescribeFieldSettings(s);
        s.Field("_input", &DebugNumber::_input);
    }

    void OnCreate() override {
        _input->SetContentType(std::is_same_v<T, int> ? engine::ui::InputContentType::Integer
                                                      : engine::ui::InputContentType::Decimal);
        DebugField<T>::OnCreate();
        this->KeepUntilDestroyed(_input->OnValueChanged.template Add<&DebugNumber::ParseValue>(this));
    }
    void SetValueToUI(T value) override {
        if (engine::ui::InputField* input = _input.Get()) input->SetTextWithoutNotify(DebugNumberText::ToText(value));
    }
    T GetPrefsValue() override { return this->StoredValue(); }
    void SavePrefsValue() override { this->StoreValue(); }

private:
    void ParseValue(const std::string& text) {
        if constexpr (std::is_same_v<T, int>) {
            if (const auto value = DebugNumberText::ParseInt(text)) this->OnValueChanged(*value);
        } else {
            if (const auto value = DebugNumberText::ParseFloat(text))
                this->OnValueChanged(*value);
            else
                engine::Log::Error("Can not parse '" + text + "' to float");
        }
    }

    engine::Ref<engine::ui::InputField> _input;
};

}  // namespace rw
