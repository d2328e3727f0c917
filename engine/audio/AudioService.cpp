/*
 * Resolves the backend on each call, building the recording default on first use.
 */
#include "engine/audio/AudioService.hpp"

namespace engine {

RecordingAudioBackend& AudioService::Default() {
    static RecordingAudioBackend backend;
    return backend;
}

AudioBackend& AudioService::Backend() { return _backend ? *_backend : Default(); }

void AudioService::SetBackend(AudioBackend* backend) {
    _backend = backend;
    // Counts even when the same backend is set again.
    ++_generation;
}

RecordingAudioBackend* AudioService::Recording() { return dynamic_cast<RecordingAudioBackend*>(&Backend()); }

}  // namespace engine
