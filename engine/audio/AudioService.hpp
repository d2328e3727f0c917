// The process-wide audio backend every AudioSource talks to. The app installs the device backend
// at start; until then (and in tests and headless runs) a recording backend is in use.
//
// Backends are switched between scenes: sources made on a previous backend go silent instead of
// reaching a source of the new backend that happens to carry the same id. Main thread only.
#pragma once

#include <cstdint>

#include "engine/audio/AudioBackend.hpp"
#include "engine/audio/RecordingAudioBackend.hpp"

namespace engine {

class AudioService {
public:
    AudioService() = delete;

    /// The backend in use: the one set last, or the default recording backend.
    static AudioBackend& Backend();
    /// Uses `backend` from now on; it is not owned and must outlive its use. Null restores the default.
    static void SetBackend(AudioBackend* backend);
    /// The backend in use when it is a recording one (the default is), otherwise null.
    static RecordingAudioBackend* Recording();
    /// Changes with every SetBackend, so a source can tell that its backend was replaced.
    static std::uint64_t Generation() { return _generation; }

private:
    static RecordingAudioBackend& Default();

    static inline AudioBackend* _backend = nullptr;
    static inline std::uint64_t _generation = 0;
};

}  // namespace engine
