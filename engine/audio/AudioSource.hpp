// A sound source on a scene object: one backend source, made when the component is created and
// destroyed with it. It plays its own clip (Play restarts it, optionally looping) and any number of
// overlapping one-shots; its volume and pitch apply to everything it plays, also while playing.
// Disabling the component (or deactivating its object) stops what it plays.
//
// Settings (all optional; the defaults are the backend's fresh-source values):
//   "clip"         content path of a .wav or .ogg file, or none
//   "volume"       gain in [0, 1], default 1
//   "pitch"        speed factor (2 = an octave up), default 1
//   "loop"         the own clip repeats until Stop, default false
//   "playOnCreate" starts the own clip when the component is created, default false
// Setters work before creation too: the values are applied to the backend source when it is made.
#pragma once

#include <cstdint>

#include "engine/audio/AudioBackend.hpp"
#include "engine/audio/ClipLibrary.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Settings.hpp"

namespace engine {

class AudioSource : public Component {
public:
    static void DescribeSettings(Schema<AudioSource>& s);

    /// (Re)starts the own clip from its beginning; one-shots go on. Nothing happens without a clip.
    void Play();
    /// Stops the own clip and every one-shot.
    void Stop();
    /// True while the own clip or any one-shot is still sounding.
    bool IsPlaying() const;
    /// Starts `clip` once on top of whatever plays, at the current volume and pitch; empty is ignored.
    void PlayOneShot(ClipRef clip);

    /// Gain in [0, 1].
    float Volume() const { return _volume; }
    /// Clamped to [0, 1]; NaN counts as silence.
    void SetVolume(float volume);
    /// Playback speed factor in [kMinPitch, kMaxPitch].
    float Pitch() const { return _pitch; }
    /// Clamped to [kMinPitch, kMaxPitch]; NaN counts as 1.
    void SetPitch(float pitch);
    bool Loop() const { return _loop; }
    void SetLoop(bool loop);
    /// The own clip, may be empty.
    ClipRef Clip() const { return _clip; }
    /// Replaces the own clip; stops the old one if it was playing.
    void SetClip(ClipRef clip);

    /// The backend source, kNoSource before creation, after destruction or once the backend was replaced.
    SourceId Id() const;

protected:
    void OnCreate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    ClipRef _clip;
    float _volume = 1.0f;
    float _pitch = 1.0f;
    bool _loop = false;
    bool _playOnCreate = false;

    SourceId _source = kNoSource;
    std::uint64_t _backendGeneration = 0;  // the AudioService backend the source was made on
};

}  // namespace engine
