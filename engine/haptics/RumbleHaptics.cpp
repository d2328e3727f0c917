/*
 * Fills a table of strengths and durations per haptic type once, at construction, and scales plain
 * vibrations to the motors' 0..1 range.
 */
#include "engine/haptics/RumbleHaptics.hpp"

#include <algorithm>
#include <climits>

namespace engine {

RumbleHaptics::RumbleHaptics(RumbleMotors& motors, const std::vector<RumbleSetting>& effects) : _motors(motors) {
    // A type without a setting keeps zeros; one listed twice takes the later setting.
    for (const RumbleSetting& r : effects)
        for (int t = 0; t < kTypes; ++t)
            if (r.type == ToString(static_cast<HapticType>(t))) _effects[t] = {r.low, r.high, r.milliseconds};
}

void RumbleHaptics::Haptic(HapticType type) {
    const int index = static_cast<int>(type);
    if (index < 0 || index >= kTypes) return;
    const Effect& e = _effects[index];
    _motors.Rumble(e.low, e.high, e.milliseconds);
}

void RumbleHaptics::Vibrate(long milliseconds, int amplitude) {
    if (milliseconds <= 0) return;
    // Every negative amplitude means full strength; 51 gives 0.2, and values above 255 are held at
    // 1.
    const float strength = amplitude < 0 ? 1.0f : std::clamp(static_cast<float>(amplitude) / 255.0f, 0.0f, 1.0f);
    _motors.Rumble(strength, strength, static_cast<int>(std::min<long>(milliseconds, INT_MAX)));
}

}  // namespace engine
