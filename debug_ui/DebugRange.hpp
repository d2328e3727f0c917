// A debug number picked with a slider between _minValue and _maxValue, shown in a value label with
// _valueFormat, stored as a preference of its type. T is int (the slider's value truncated toward
// zero, the slider then snapping to the whole number's place) or float.
//
// Content settings: those of DebugField, "_minValue", "_maxValue", "_slider" (authored with the range
// 0..1), "_valueFormat" (optional, "0.000") and "_valueUI".
#pragma once

#include <algorithm>
#include <cmath>
#include <string>
#include <type_traits>

#include "debug_ui/DebugField.hpp"
#include "debug_ui/DebugNumberText.hpp"
#include "engine/core/Math.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/Slider.hpp"

namespace rw {

template <class T>
class DebugRange : public DebugField<T> {
    static_assert(std::is_same_v<T, int> || std::is_same_v<T, float>);

protected:
    template <class S>
    static void DescribeRangeSettings(engine::Schema<S>& s) {
        DebugField<T>::DescribeFieldSettings(s);
        s.Field("_minValue", &DebugRange::_minValue);
        s.Field("_maxValue", &DebugRange::_maxValue);
        s.Field("_slider", &DebugRange::_slider);
        s.Optional("_valueFormat", &DebugRange::_valueFormat);
        s.Field("_valueUI", &DebugRange::_valueUI);
    }

    void OnValidate() override {
        this->DefaultValue =
            std::clamp(this->DefaultValue, std::min(_minValue, _maxValue), std::max(_minValue, _maxValue));
        DebugField<T>::OnValidate();
    }
    void OnCreate() override {
        DebugField<T>::OnCreate();
        this->KeepUntilDestroyed(_slider->OnValueChanged.template Add<&DebugRange::TransformValue>(this));
    }
    /// Also shows the value: a decimal one in the value label, a whole one on the slider too.
    void OnValueChanged(T value) override {
        DebugField<T>::OnValueChanged(value);
        if constexpr (std::is_same_v<T, int>) {
            SetValueToUI(this->Value);
        } else {
            if (engine::ui::Label* label = _valueUI.Get())
                label->SetText(DebugNumberText::Format(this->Value, _valueFormat));
        }
    }
    void SetValueToUI(T value) override {
        if (engine::ui::Slider* slider = _slider.Get())
            slider->SetValueWithoutNotify(engine::InverseLerp(
                static_cast<float>(_minValue), static_cast<float>(_maxValue), static_cast<float>(value)));
        if (engine::ui::Label* label = _valueUI.Get())
            label->SetText(DebugNumberText::Format(static_cast<float>(value), _valueFormat));
    }
    T GetPrefsValue() override { return this->StoredValue(); }
    void SavePrefsValue() override { this->StoreValue(); }

private:
    /// The value at slider position `t` (clamped to 0..1).
    void TransformValue(float t) {
        const float value = engine::Lerp(static_cast<float>(_minValue), static_cast<float>(_maxValue), t);
        if constexpr (std::is_same_v<T, int>)
            this->OnValueChanged(static_cast<int>(std::trunc(value)));
        else
            this->OnValueChanged(value);
    }

    T _minValue = 0;
    T _maxValue = 0;
    engine::Ref<engine::ui::Slider> _slider;
    std::string _valueFormat = "0.000";
    engine::Ref<engine::ui::Label> _valueUI;
};

}  // namespace rw
