// A debug whole number picked with a slider between _minValue and _maxValue (truncated toward zero),
// shown in a value label with _valueFormat, stored as an integer preference.
#pragma once

#include <string>

#include "debug_ui/DebugField.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/Slider.hpp"

namespace rw {

class DebugIntRange : public DebugField<int> {
public:
    static void DescribeSettings(engine::Schema<DebugIntRange>& s);

protected:
    void OnValidate() override;
    void OnCreate() override;
    void OnDestroy() override;
    /// Also moves the slider to the whole number's place.
    void OnValueChanged(int value) override;
    void SetValueToUI(int value) override;
    int GetPrefsValue() override;
    void SavePrefsValue() override;

private:
    /// The value at slider position `t` (clamped to 0..1).
    void TransformValue(float t);

    int _minValue = 0;
    int _maxValue = 0;
    engine::Ref<engine::ui::Slider> _slider;  ///< authored with the range 0..1
    std::string _valueFormat = "0.000";
    engine::Ref<engine::ui::Label> _valueUI;
};

}  // namespace rw
