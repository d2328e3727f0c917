// The game's only way to the haptics backend: every haptic tick goes through here and all of them
// are silent while the player has switched vibration off. The switch lives for the whole process;
// the settings menu sets it from the stored preferences each time it is created. Main thread only.
#pragma once

#include "engine/haptics/HapticsBackend.hpp"

namespace rw {

class VibrationManager {
public:
    VibrationManager() = delete;

    /// Haptics allowed; false until the settings menu sets it.
    static inline bool IsVibrationEnabled = false;

    /// The backend's effect for `type`, never falling back to a plain vibration; nothing when switched off.
    static void Haptic(engine::HapticType type);
    /// A plain vibration of `milliseconds` (> 0) at `amplitude` (1..255, or -1 for the device default),
    /// on Android only and only when switched on; elsewhere nothing.
    static void Vibrate(long milliseconds, int amplitude);
};

}  // namespace rw
