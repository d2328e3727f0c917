// Audio output through OpenAL Soft.
//
// Implements every AudioBackend call. Each source is one AL source for its own clip plus up to
// kOneShotVoices AL sources, made on first need, for overlapping one-shots (when all are busy the
// one started longest ago is taken over). Clip data is uploaded once per clip and shared; an upload
// is freed once its clip is gone (looked at when the next clip is uploaded). Sources are centred
// and unattenuated: the game has no 3D sound.
//
// Without an output device the backend logs "Audio: no output device, running silent" once and
// then keeps time like the recording backend, so IsPlaying still answers. The loopback variant
// renders only on demand through RenderSamples, which makes tests deterministic.
//
// One backend with a device per process: it makes its AL context current. Main thread only.
#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioBackend.hpp"

namespace engine {

class OpenAlAudioBackend final : public AudioBackend {
public:
    /// Overlapping one-shots a source can sound at once.
    static constexpr int kOneShotVoices = 4;

    /// Opens the named output device, or the system's default one when `deviceName` is empty.
    explicit OpenAlAudioBackend(const std::string& deviceName = {});
    /// A loopback device mixing `sampleRate` Hz stereo float samples when RenderSamples asks.
    /// Runs silent (with a log line) when the OpenAL library lacks loopback support.
    static std::unique_ptr<OpenAlAudioBackend> CreateLoopback(int sampleRate = 44100);
    ~OpenAlAudioBackend() override;
    OpenAlAudioBackend(const OpenAlAudioBackend&) = delete;
    OpenAlAudioBackend& operator=(const OpenAlAudioBackend&) = delete;

    /// True when no device could be opened and nothing is output.
    bool IsSilent() const;
    bool IsLoopback() const;
    /// Loopback only: mixes the next `frames` frames into `out`, which holds 2 * `frames` floats
    /// (left, right interleaved; full scale is 1). Playback advances by exactly that much. Returns
    /// false and writes zeros for other backends.
    bool RenderSamples(float* out, int frames);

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
    /// Releases finished one-shots; devices keep their own time, so the step is only used silent.
    void Update(double unscaledSeconds) override;
    void SetMasterMute(bool muted) override;
    bool IsMasterMuted() const override;

private:
    struct Impl;
    struct LoopbackTag {};
    OpenAlAudioBackend(LoopbackTag, int sampleRate);

    std::unique_ptr<Impl> _impl;
};

}  // namespace engine
