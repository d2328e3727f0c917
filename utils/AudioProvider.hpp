// The scene's sound player behind AudioManager: a fixed pool of sources for short sounds and the
// named sound records of the content.
//
// Short sounds take the lowest free pooled source; when all are busy they take one over in turn
// (0, 1, ..., size - 1, 0, ...), the turn counter moving only on take-overs. Sourced sounds play on
// their own dedicated sources. A name without a record logs "No sound found with name: <name>"
// and nothing plays.
//
// Settings:
//   "_sourcesPoolSize"  pooled sources, 1..kMaxPoolSize
//   "_sounds"           Sound records (one clip each)
//   "_multiSounds"      MultiSound records (a random clip per play)
//   "_sourcedSounds"    SourcedSound records (a dedicated AudioSource in the same document)
#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Settings.hpp"
#include "engine/diagnostics/Log.hpp"
#include "utils/AudioSourceControl.hpp"
#include "utils/SoundConfig.hpp"

namespace rw {

class AudioProvider : public engine::Component {
public:
    /// Bound on "_sourcesPoolSize", so a content typo cannot make thousands of sources.
    static constexpr int kMaxPoolSize = 64;

    static void DescribeSettings(engine::Schema<AudioProvider>& s);

    /// The Sound `name` as a one-shot on a pooled source, at the record's volume and a fresh pitch.
    void Play(const std::string& name);
    /// A random clip of the MultiSound `name` as a one-shot on a pooled source; the drawn pitch is
    /// multiplied by `pitch`.
    void PlayRand(const std::string& name, float pitch);
    /// Restarts the dedicated source of the SourcedSound `name` at the record's volume and a fresh pitch.
    void PlaySource(const std::string& name);
    /// Stops the dedicated source of the SourcedSound `name`.
    void StopSource(const std::string& name);
    /// The dedicated source of the SourcedSound `name`; null when there is none.
    engine::AudioSource* GetSource(const std::string& name) const;

protected:
    void OnCreate() override;

private:
    engine::AudioSource* GetFreeSource();
    AudioSourceControl* GetFreeControl();
    static void ConfigSource(engine::AudioSource& source, const SoundConfig& config);

    /// The first record named exactly `name`, or null after logging the error line.
    template <class T>
    static const T* Find(const std::vector<T>& sounds, const std::string& name) {
        for (const T& sound : sounds)
            if (sound.name == name) return &sound;
        engine::Log::Error("No sound found with name: " + name);
        return nullptr;
    }

    int _sourcesPoolSize = 1;
    std::vector<Sound> _sounds;
    std::vector<MultiSound> _multiSounds;
    std::vector<SourcedSound> _sourcedSounds;

    std::vector<AudioSourceControl> _controls;
    int _lastInterruptedSource = -1;
};

}  // namespace rw
