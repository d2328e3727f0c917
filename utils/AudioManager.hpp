// Plays the game's sounds by name from anywhere, through the scene's AudioProvider.
//
// The provider is looked up in the active scene on first use and cached; a destroyed provider
// (after a scene reload) counts as none, so the next call finds the new scene's one. Without a
// provider every call does nothing. `IsSoundEnabled` silences Play, PlayRand, PlaySource and
// StopSource (so with sound off nothing is stopped either); GetSource answers regardless.
// Both the switch and the cache live for the whole process. Main thread only.
#pragma once

#include <string>

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Ref.hpp"

namespace rw {

class AudioProvider;

class AudioManager {
public:
    AudioManager() = delete;

    /// The global sound switch; false until the settings menu loads it.
    static inline bool IsSoundEnabled = false;

    static void Play(const std::string& name);
    static void PlayRand(const std::string& name, float pitch);
    static void PlaySource(const std::string& name);
    static void StopSource(const std::string& name);
    /// The dedicated source of a sourced sound; null without a provider or a matching record.
    static engine::AudioSource* GetSource(const std::string& name);

private:
    static bool HasProvider();
    static bool IsAbleToPlay();

    static inline engine::Ref<AudioProvider> _provider;
};

}  // namespace rw
