// Named sound descriptions, prepared with the content and held in the arrays of the AudioProvider.
// Every record has a `name` (the key callers use, matched exactly), a `volume` in [0, 1] and a
// `pitchRange` from which each play draws a fresh pitch; the three kinds differ in what they play.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.hpp"
#include "engine/audio/ClipLibrary.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Settings.hpp"
#include "utils/FloatRange.hpp"

namespace rw {

/// The fields every sound shares; only its three kinds are made.
class SoundConfig {
public:
    std::string name;
    float volume = 1.0f;                     // gain in [0, 1]
    std::shared_ptr<FloatRange> pitchRange;  // speed factors, both ends possible; none plays at pitch 1

    /// A pitch must be a positive factor and its range in order, or every play of the sound is wrong.
    void Validate(const engine::LoadContext& ctx, const std::string& path) const {
        if (!pitchRange) return;
        if (!(pitchRange->Min > 0)) ctx.Fail(path + ".pitchRange.Min", "must be positive");
        if (!(pitchRange->Min <= pitchRange->Max)) ctx.Fail(path + ".pitchRange", "Min exceeds Max");
    }

protected:
    SoundConfig() = default;

    template <class T>
    static void DescribeConfigFields(engine::Schema<T>& s) {
        s.Field("name", &SoundConfig::name);
        s.Field("volume", &SoundConfig::volume);
        s.Field("pitchRange", &SoundConfig::pitchRange);
    }
};

/// One clip, played as a one-shot on a pooled source.
class Sound : public SoundConfig {
public:
    engine::ClipRef clip;

    static void DescribeFields(engine::Schema<Sound>& s) {
        DescribeConfigFields(s);
        s.Field("clip", &Sound::clip);
    }
};

/// Several clips; each play picks one at random and plays it as a one-shot on a pooled source.
class MultiSound : public SoundConfig {
public:
    std::vector<engine::ClipRef> clips;

    static void DescribeFields(engine::Schema<MultiSound>& s) {
        DescribeConfigFields(s);
        s.Field("clips", &MultiSound::clips);
    }
};

/// A dedicated source of the scene (its own clip and play settings such as looping), for long sounds.
class SourcedSound : public SoundConfig {
public:
    engine::Ref<engine::AudioSource> source;

    static void DescribeFields(engine::Schema<SourcedSound>& s) {
        DescribeConfigFields(s);
        s.Field("source", &SourcedSound::source);
    }
};

}  // namespace rw
