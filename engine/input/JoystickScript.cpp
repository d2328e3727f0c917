/*
 * Plays back timed axis values: OnUpdate measures the game time since Restart, advances a cursor
 * over the keys and writes the key in effect to the joystick every frame. The cursor only moves
 * forward between restarts and stops at the first key not yet reached, so the keys must be in time
 * order, which is why both SetKeys and OnCreate sort them.
 */
#include "engine/input/JoystickScript.hpp"

#include <algorithm>

#include "engine/content/Content.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"

namespace engine {
namespace {
struct ScriptFile {
    std::vector<JoystickKey> Keys;
    static void DescribeFields(Schema<ScriptFile>& s) { s.Field("Keys", &ScriptFile::Keys); }
};
}  // namespace

void JoystickScript::SetKeys(std::vector<JoystickKey> keys) {
    _keys = std::move(keys);
    SortKeys();
    Restart();
}

void JoystickScript::Restart() {
    _startTime = Time::GameTime();
    _cursor = 0;
}

std::vector<JoystickKey> JoystickScript::Load(const std::string& contentPath) {
    const Json node = Content::ReadJson(contentPath);
    ScriptFile file;
    RecordSchema<ScriptFile>().Load(file, node, LoadContext(contentPath, nullptr), "");
    return std::move(file.Keys);
}

void JoystickScript::SortKeys() {
    std::stable_sort(_keys.begin(), _keys.end(),
                     [](const JoystickKey& a, const JoystickKey& b) { return a.Time < b.Time; });
}

void JoystickScript::OnCreate() {
    SortKeys();
    if (!_joystick) _joystick = object().GetComponent<Joystick>();
}

void JoystickScript::OnStart() { Restart(); }

void JoystickScript::OnUpdate() {
    Joystick* joystick = _joystick.Get();
    if (!joystick) return;
    const double elapsed = Time::GameTime() - _startTime;
    // Walk the cursor forward instead of searching: frames only move forward in time.
    while (_cursor < _keys.size() && static_cast<double>(_keys[_cursor].Time) <= elapsed + 1e-6) ++_cursor;
    if (_cursor == 0) return;
    // _cursor counts the keys already reached, so the one in effect sits just before it. With keys
    // at 0 s and 2 s and 1.5 s elapsed, _cursor is 1 and key 0 holds.
    const JoystickKey& key = _keys[_cursor - 1];
    joystick->SetAxes(key.Horizontal, key.Vertical);
}

}  // namespace engine
