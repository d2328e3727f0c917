// The process-wide haptics backend. The app installs the device backend at start; until then (and
// in tests and headless runs) a recording backend is in use. Main thread only.
#pragma once

#include "engine/haptics/HapticsBackend.hpp"
#include "engine/haptics/RecordingHaptics.hpp"

namespace engine {

class HapticsService {
public:
    HapticsService() = delete;

    /// The backend in use: the one set last, or the default recording backend.
    static HapticsBackend& Backend();
    /// Uses `backend` from now on; it is not owned and must outlive its use. Null restores the default.
    static void SetBackend(HapticsBackend* backend);
    /// The backend in use when it is a recording one (the default is), otherwise null.
    static RecordingHaptics* Recording();

private:
    static RecordingHaptics& Default();

    static inline HapticsBackend* _backend = nullptr;
};

}  // namespace engine
