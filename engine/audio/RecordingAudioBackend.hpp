// Headless audio: nothing is heard, but every play, one-shot and stop is logged with the state it
// happened in, and playback time runs on the clock advanced by Update, so IsPlaying answers as a
// real device would (a clip of d seconds at pitch p plays for d / p seconds; loops until stopped).
// Tests and the simulator read the log.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.hpp"
#include "engine/diagnostics/RingLog.hpp"

namespace engine {

enum class AudioEventKind { Play, OneShot, Stop };

struct AudioLogEntry {
    double time = 0.0;  ///< backend clock, seconds since construction
    AudioEventKind kind = AudioEventKind::Play;
    SourceId source = kNoSource;
    std::string clip;  ///< clip started; for Stop the source's own clip (may be empty)
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;   ///< the source's loop flag (one-shots never loop themselves)
    bool muted = false;  ///< master mute was on, so nothing would have been heard
};

class RecordingAudioBackend final : public AudioBackend {
public:
    /// Keeps the newest `logCapacity` entries and drops older ones; 0 logs nothing (a silent backend).
    explicit RecordingAudioBackend(std::size_t logCapacity = 100000);

    SourceId CreateSource() override;
    void DestroySource(SourceId source) override;
    void SetVolume(SourceId source, float volume) override;
    void SetPitch(SourceId source, float pitch) override;
    float GetVolume(SourceId source) const override;
    float GetPitch(SourceId source) const override;
    void SetLoop(SourceId source, bool loop) override;
    bool GetLoop(SourceId source) const override;
    void SetClip(SourceId source, ClipRef clip) override;
    void Play(SourceId source) override;
    void PlayOneShot(SourceId source, ClipRef clip) override;
    void Stop(SourceId source) override;
    bool IsPlaying(SourceId source) const override;
    void Update(double unscaledSeconds) override;
    void SetMasterMute(bool muted) override;
    bool IsMasterMuted() const override { return _muted; }

    const RingLog<AudioLogEntry>& Log() const { return _log; }
    void ClearLog() { _log.clear(); }
    /// Entries dropped because the log was full.
    std::size_t DroppedEntries() const { return _dropped; }
    /// Play and one-shot entries in the log that started the clip named `clipName`.
    int PlayCount(std::string_view clipName) const;
    /// Seconds of Update time since construction.
    double Now() const { return _now; }
    /// Live sources.
    std::size_t SourceCount() const { return _sources.size(); }

private:
    struct Voice {
        ClipRef clip;
        double position = 0.0;  ///< seconds into the clip at pitch 1
    };
    struct Source {
        float volume = 1.0f;
        float pitch = 1.0f;
        bool loop = false;
        ClipRef clip;
        bool clipPlaying = false;
        double clipPosition = 0.0;
        std::vector<Voice> oneShots;
    };

    Source* Find(SourceId source);
    const Source* Find(SourceId source) const;
    void Record(AudioEventKind kind, SourceId id, const Source& source, const ClipRef& clip);

    std::unordered_map<SourceId, Source> _sources;
    SourceId _lastId = kNoSource;
    double _now = 0.0;
    bool _muted = false;
    std::size_t _dropped = 0;
    RingLog<AudioLogEntry> _log;
};

}  // namespace engine
