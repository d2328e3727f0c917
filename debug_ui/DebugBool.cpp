/*
 * Connects a toggle to the stored value handling of DebugField.
 */
#include "debug_ui/DebugBool.hpp"

namespace rw {

void DebugBool::DescribeSettings(engine::Schema<DebugBool>& s) {
    DescribeFieldSettings(s);
    s.Field("_toggle", &DebugBool::_toggle);
}

void DebugBool::OnCreate() {
    // The base shows the stored or default value first; user changes are listened to from then on.
    DebugField::OnCreate();
    KeepUntilDestroyed(_toggle->OnValueChanged.Add<&DebugBool::OnToggleChanged>(this));
}

void DebugBool::SetValueToUI(bool value) {
    // Without notify, so showing a value doesn't come back as input.
    if (engine::ui::Toggle* toggle = _toggle.Get()) toggle->SetIsOnWithoutNotify(value);
}

bool DebugBool::GetPrefsValue() { return StoredValue(); }

void DebugBool::SavePrefsValue() { StoreValue(); }

}  // namespace rw
