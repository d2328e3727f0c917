// A debug decimal number picked with a slider between _minValue and _maxValue, shown in a value
// label with _valueFormat, stored as a float preference.
#pragma once

#include <string>

#include "debug_ui/DebugField.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/Slider.hpp"

namespace rw {

class DebugFloatRange : public DebugField<float> {
public:
    static void DescribeSettings(engine::Schema<DebugFloatRange>& s);

protected:
    void OnValidate() override;
    void OnCreate() override;
    void OnDestroy() override;
    /// Also shows the value in the value label.
    void OnValueChanged(float value) override;
    void SetValueToUI(float value) override;
    float GetPrefsValue() override;
    void SavePrefsValue() override;

private:
    /// The value at slider position `t` (clamped to 0..1).
    void TransformValue(float t);

    float _minValue = 0;
    float _maxValue = 0;
    engine::Ref<engine::ui::Slider> _slider;  ///< authored with the range 0..1
    std::string _valueFormat = "0.000";
    engine::Ref<engine::ui::Label> _valueUI;
};

}  // namespace rw
