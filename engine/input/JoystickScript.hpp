// Headless steering: a list of timed keys that drives a Joystick every frame. Each key's axes hold
// from its time until the next key's; before the first key the script leaves the joystick alone.
//
// Content: { "type": "JoystickScript", "settings": { "_joystick": "Joystick",
//            "Keys": [ { "Time": 0, "Horizontal": 0, "Vertical": -1 }, ... ] } }
// or a file of its own read with Load ({"Keys": [...]}).
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Settings.hpp"
#include "engine/input/Joystick.hpp"

namespace engine {

struct JoystickKey {
    float Time = 0.0f;        // s of scaled game time since the script started
    float Horizontal = 0.0f;  // -1..1
    float Vertical = 0.0f;    // -1..1

    static void DescribeFields(Schema<JoystickKey>& s) {
        s.Field("Time", &JoystickKey::Time);
        s.Field("Horizontal", &JoystickKey::Horizontal);
        s.Field("Vertical", &JoystickKey::Vertical);
    }
};

class JoystickScript : public Component {
public:
    /// The joystick to drive (instead of the one named in the settings or on this object).
    void SetJoystick(Joystick* joystick) { _joystick = joystick; }
    /// Replaces the keys (sorted by time here, equal times keep their order) and restarts the clock.
    void SetKeys(std::vector<JoystickKey> keys);
    /// Starts the clock again from now.
    void Restart();

    /// Reads keys from a content file {"Keys": [...]}; ContentError on bad content.
    static std::vector<JoystickKey> Load(const std::string& contentPath);

    static void DescribeSettings(Schema<JoystickScript>& s) {
        s.Optional("_joystick", &JoystickScript::_joystick);
        s.Optional("Keys", &JoystickScript::_keys);
    }

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;

private:
    void SortKeys();

    Ref<Joystick> _joystick;  // the driven joystick; the one on this object when not set
    std::vector<JoystickKey> _keys;
    double _startTime = 0.0;
    std::size_t _cursor = 0;  // index of the key in effect, advanced as time goes on
};

}  // namespace engine
