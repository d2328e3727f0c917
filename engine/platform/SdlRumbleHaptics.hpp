// Haptics on a desktop: a rumble of the active game controller, with a strength and duration per
// haptic type from the content; nothing at all without a controller. The game's vibration switch
// decides whether calls reach the backend in the first place.
#pragma once

#include <vector>

#include "engine/haptics/HapticsBackend.hpp"
#include "engine/platform/PlatformSettings.hpp"

namespace engine {

class SdlGamepads;

class SdlRumbleHaptics final : public HapticsBackend {
public:
    /// `gamepads` must outlive the backend. Unknown type names in `rumble` are ignored.
    SdlRumbleHaptics(SdlGamepads& gamepads, const std::vector<RumbleSetting>& rumble);

    void Haptic(HapticType type) override;
    /// Both motors at `amplitude` / 255 (full for -1) for `milliseconds`.
    void Vibrate(long milliseconds, int amplitude) override;

private:
    struct Effect {
        float low = 0.0f;
        float high = 0.0f;
        int milliseconds = 0;
    };
    static constexpr int kTypes = 5;

    SdlGamepads& _gamepads;
    Effect _effects[kTypes];
};

}  // namespace engine
