// A debug decimal number typed into an input field, stored as a float preference. Every keystroke
// that leaves a parsable number ("." decimal mark) takes it as the new value; other text changes
// nothing but a log line.
#pragma once

#include <string>

#include "debug_ui/DebugField.hpp"
#include "engine/ui/InputField.hpp"

namespace rw {

class DebugFloat : public DebugField<float> {
public:
    static void DescribeSettings(engine::Schema<DebugFloat>& s);

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void SetValueToUI(float value) override;
    float GetPrefsValue() override;
    void SavePrefsValue() override;

private:
    void ParseValue(const std::string& text);

    engine::Ref<engine::ui::InputField> _input;
};

}  // namespace rw
