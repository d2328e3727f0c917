// The process-wide particle backend. A window may install one that draws; until then (and in tests
// and headless runs) a recording backend is in use. Main thread only.
#pragma once

#include "engine/fx/ParticleBackend.hpp"
#include "engine/fx/RecordingParticles.hpp"

namespace engine {

class ParticleService {
public:
    ParticleService() = delete;

    /// The backend in use: the one set last, or the default recording backend.
    static ParticleBackend& Backend();
    /// Uses `backend` from now on; it is not owned and must outlive its use. Null restores the default.
    static void SetBackend(ParticleBackend* backend) { _backend = backend; }
    /// The backend in use when it is the default recording one, otherwise null.
    static RecordingParticles* Recording();

private:
    static RecordingParticles& Default();

    static inline ParticleBackend* _backend = nullptr;
};

}  // namespace engine
