/*
 * Chooses between the installed backend and a recorder built on first use; Recording checks the
 * actual type, so an installed RecordingHaptics is found too.
 */
#include "engine/haptics/HapticsService.hpp"

namespace engine {

RecordingHaptics& HapticsService::Default() {
    static RecordingHaptics backend;
    return backend;
}

HapticsBackend& HapticsService::Backend() { return _backend ? *_backend : Default(); }

void HapticsService::SetBackend(HapticsBackend* backend) { _backend = backend; }

RecordingHaptics* HapticsService::Recording() { return dynamic_cast<RecordingHaptics*>(&Backend()); }

}  // namespace engine
