// The narrow audio interface the engine's sound sources sit on. Two implementations exist: the
// recording backend for headless runs and tests (engine/audio/RecordingAudioBackend.hpp) and
// OpenAL Soft output (engine/platform/openal/OpenAlAudioBackend.hpp), which runs silent without a device.
//
// A source plays its own clip (set once, restarted by Play, optionally looping) and any number of
// overlapping one-shots; its volume and pitch apply to everything it plays, also while playing.
// Sources are plain ids that are never reused: a call with an unknown or destroyed id does nothing
// and getters answer the defaults, so a stale id is harmless. Main thread only.
#pragma once

#include <cmath>
#include <cstdint>

#include "engine/audio/AudioClip.hpp"

namespace engine {

using SourceId = std::uint32_t;
/// Never returned by CreateSource.
inline constexpr SourceId kNoSource = 0;

/// Volumes are gains in [0, 1]; values outside are clamped.
inline constexpr float kMinVolume = 0.0f;
inline constexpr float kMaxVolume = 1.0f;
/// Pitch is a playback speed factor (2 = twice as fast, an octave up); clamped to this range.
inline constexpr float kMinPitch = 0.01f;
inline constexpr float kMaxPitch = 8.0f;

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    /// A new source: volume 1, pitch 1, no clip, not looping, silent.
    virtual SourceId CreateSource() = 0;
    /// Stops everything the source plays and forgets it.
    virtual void DestroySource(SourceId source) = 0;

    /// Gain of everything the source plays, now and later; clamped to [kMinVolume, kMaxVolume].
    virtual void SetVolume(SourceId source, float volume) = 0;
    /// Speed factor of everything the source plays, now and later; clamped to [kMinPitch, kMaxPitch].
    virtual void SetPitch(SourceId source, float pitch) = 0;
    /// Current volume; 1 for an unknown source.
    virtual float GetVolume(SourceId source) const = 0;
    /// Current pitch; 1 for an unknown source.
    virtual float GetPitch(SourceId source) const = 0;
    /// Whether the source's own clip repeats until Stop; one-shots never repeat. Takes effect at
    /// once: switching it off lets the running pass finish.
    virtual void SetLoop(SourceId source, bool loop) = 0;
    virtual bool GetLoop(SourceId source) const = 0;

    /// The source's own clip, played by Play; empty clears it. Changing it stops the old own clip.
    virtual void SetClip(SourceId source, ClipRef clip) = 0;
    /// (Re)starts the own clip from its beginning; one-shots go on. Nothing happens without a clip.
    virtual void Play(SourceId source) = 0;
    /// Starts `clip` once on top of whatever the source plays, at the source's current volume and
    /// pitch. An empty clip is ignored.
    virtual void PlayOneShot(SourceId source, ClipRef clip) = 0;
    /// Stops the own clip and every one-shot of the source.
    virtual void Stop(SourceId source) = 0;
    /// True while the own clip or any one-shot of the source is still sounding.
    virtual bool IsPlaying(SourceId source) const = 0;

    /// Called once per frame with the real (unscaled) seconds since the previous frame; pausing the
    /// game does not pause sounds.
    virtual void Update(double unscaledSeconds) = 0;

    /// Silences all output without changing any source; playback goes on unheard.
    virtual void SetMasterMute(bool muted) = 0;
    virtual bool IsMasterMuted() const = 0;
};

/// NaN volume counts as silence.
inline float ClampVolume(float volume) {
    if (std::isnan(volume) || volume < kMinVolume) return kMinVolume;
    return volume > kMaxVolume ? kMaxVolume : volume;
}

/// NaN pitch counts as 1, so a bad tween value cannot stall a source.
inline float ClampPitch(float pitch) {
    if (std::isnan(pitch)) return 1.0f;
    return pitch < kMinPitch ? kMinPitch : (pitch > kMaxPitch ? kMaxPitch : pitch);
}

}  // namespace engine
