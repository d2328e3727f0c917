/*
 * Both calls read the shared switch at the moment they are made and reach for the backend only
 * when it is on, so nothing is queued for later.
 */
#include "game/flow/VibrationManager.hpp"

#include "engine/haptics/HapticsService.hpp"

namespace rw {

void VibrationManager::Haptic(engine::HapticType type) {
    if (IsVibrationEnabled) engine::HapticsService::Backend().Haptic(type);
}

void VibrationManager::Vibrate([[maybe_unused]] long milliseconds, [[maybe_unused]] int amplitude) {
#ifdef __ANDROID__
    if (IsVibrationEnabled && milliseconds > 0) engine::HapticsService::Backend().Vibrate(milliseconds, amplitude);
#endif
}

}  // namespace rw
