/*
 * Plays haptic requests as gamepad rumble: the constructor fills a table indexed by haptic type,
 * which Haptic reads, while Vibrate works out its strength directly.
 */
#include "engine/platform/SdlRumbleHaptics.hpp"

#include <algorithm>
#include <climits>
#include <string_view>

#include "engine/platform/SdlGamepads.hpp"

namespace engine {

SdlRumbleHaptics::SdlRumbleHaptics(SdlGamepads& gamepads, const std::vector<RumbleSetting>& rumble)
    : _gamepads(gamepads) {
    // Matched by type name: a later duplicate replaces an earlier one, and an unknown name is
    // ignored.
    for (const RumbleSetting& r : rumble)
        for (int t = 0; t < kTypes; ++t)
            if (r.type == ToString(static_cast<HapticType>(t))) _effects[t] = {r.low, r.high, r.milliseconds};
}

void SdlRumbleHaptics::Haptic(HapticType type) {
    const int index = static_cast<int>(type);
    if (index < 0 || index >= kTypes) return;
    const Effect& e = _effects[index];
    _gamepads.Rumble(e.low, e.high, e.milliseconds);
}

void SdlRumbleHaptics::Vibrate(long milliseconds, int amplitude) {
    if (milliseconds <= 0) return;
    // Negative amplitude means full strength; otherwise 0..255 maps to 0..1, so 51 gives 0.2.
    const float strength = amplitude < 0 ? 1.0f : std::clamp(static_cast<float>(amplitude) / 255.0f, 0.0f, 1.0f);
    _gamepads.Rumble(strength, strength, static_cast<int>(std::min<long>(milliseconds, INT_MAX)));
}

}  // namespace engine
