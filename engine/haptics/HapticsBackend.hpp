// The narrow haptics interface: short typed feedback ticks and plain vibration. The recording
// implementation for headless runs is engine/haptics/RecordingHaptics.hpp. Main thread only.
#pragma once

namespace engine {

enum class HapticType { Selection, Success, Warning, LightImpact, HeavyImpact };

/// The type's name as written above ("LightImpact"), for logs and tests.
inline const char* ToString(HapticType type) {
    switch (type) {
        case HapticType::Selection: return "Selection";
        case HapticType::Success: return "Success";
        case HapticType::Warning: return "Warning";
        case HapticType::LightImpact: return "LightImpact";
        case HapticType::HeavyImpact: return "HeavyImpact";
    }
    return "Unknown";
}

class HapticsBackend {
public:
    virtual ~HapticsBackend() = default;

    /// Plays the device's effect for `type`. Devices without haptic effects stay still: this never
    /// falls back to a plain vibration.
    virtual void Haptic(HapticType type) = 0;
    /// A plain vibration of `milliseconds` (> 0) at `amplitude` (1..255, or -1 for the device's
    /// default strength). Backends ignore it where the device has no vibrator.
    virtual void Vibrate(long milliseconds, int amplitude) = 0;
};

}  // namespace engine
