// A debug switch, stored as the integer 1 (on) or 0 (off); any non-zero stored integer reads as on.
#pragma once

#include "debug_ui/DebugField.hpp"
#include "engine/ui/Toggle.hpp"

namespace rw {

class DebugBool : public DebugField<bool> {
public:
    static void DescribeSettings(engine::Schema<DebugBool>& s);

protected:
    void OnCreate() override;
    void SetValueToUI(bool value) override;
    bool GetPrefsValue() override;
    void SavePrefsValue() override;

private:
    void OnToggleChanged(bool value) { OnValueChanged(value); }

    engine::Ref<engine::ui::Toggle> _toggle;
};

}  // namespace rw
