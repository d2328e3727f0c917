/*
 * Falls back to a recorder built on first use, which keeps its log while another backend is
 * installed.
 */
#include "engine/fx/ParticleService.hpp"

namespace engine {

RecordingParticles& ParticleService::Default() {
    static RecordingParticles recording;
    return recording;
}

ParticleBackend& ParticleService::Backend() { return _backend ? *_backend : Default(); }

RecordingParticles* ParticleService::Recording() { return _backend ? nullptr : &Default(); }

}  // namespace engine
