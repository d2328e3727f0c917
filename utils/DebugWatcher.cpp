/*
 * Defines the four typed maps and forwards each report to the shared Set template, which discards
 * it.
 */
#include "utils/DebugWatcher.hpp"

namespace rw {

DebugWatcher::Dictionary<bool> DebugWatcher::_bools;
DebugWatcher::Dictionary<int> DebugWatcher::_ints;
DebugWatcher::Dictionary<float> DebugWatcher::_floats;
DebugWatcher::Dictionary<std::string> DebugWatcher::_strings;

// The map passed along selects the value type of Set; text travels as a view, so no string is
// built.
void DebugWatcher::SetBool(std::string_view key, bool value) { Set(key, value, _bools); }
void DebugWatcher::SetInt(std::string_view key, int value) { Set(key, value, _ints); }
void DebugWatcher::SetFloat(std::string_view key, float value) { Set(key, value, _floats); }
void DebugWatcher::SetString(std::string_view key, std::string_view value) { Set(key, value, _strings); }

}  // namespace rw
