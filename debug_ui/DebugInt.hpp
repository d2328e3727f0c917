// A debug whole number typed into an input field, stored as an integer preference. Every keystroke
// that leaves a parsable number takes it as the new value; other text changes nothing.
#pragma once

#include <string>

#include "debug_ui/DebugField.hpp"
#include "engine/ui/InputField.hpp"

namespace rw {

class DebugInt : public DebugField<int> {
public:
    static void DescribeSettings(engine::Schema<DebugInt>& s);

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void SetValueToUI(int value) override;
    int GetPrefsValue() override;
    void SavePrefsValue() override;

private:
    void ParseValue(const std::string& text);

    engine::Ref<engine::ui::InputField> _input;
};

}  // namespace rw
