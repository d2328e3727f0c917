/*
 * Plays clips through OpenAL sources, or hands the calls to a recording backend when no device or
 * context could be made. The source calls look for that silent backend first, then find the
 * source's state by id and treat an unknown id as a no-op or a default value. Starting a clip
 * looks up or uploads its shared buffer, attaches it to a voice and plays it. Voices hold their
 * clips strongly while the buffer list holds them weakly, so Update, which lets go of finished
 * one-shots, is what allows their uploads to be freed later.
 */
#include "engine/platform/openal/OpenAlAudioBackend.hpp"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cstdio>
#include <unordered_map>
#include <vector>

#include "engine/audio/RecordingAudioBackend.hpp"
#include "engine/diagnostics/Log.hpp"

namespace engine {
namespace {

/// Logs a failed AL call and says whether it failed; clears the error either way.
bool AlFailed(const char* what) {
    const ALenum error = alGetError();
    if (error == AL_NO_ERROR) return false;
    char line[128];
    std::snprintf(line, sizeof line, "Audio: %s failed (AL error 0x%04X)", what, static_cast<unsigned>(error));
    Log::Error(line);
    return true;
}

bool IsSourcePlaying(ALuint source) {
    // Source 0 marks a voice whose AL source could not be made, so AL is not asked about it.
    if (source == 0) return false;
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

}  // namespace

struct OpenAlAudioBackend::Impl {
    struct Voice {
        ALuint source = 0;          ///< 0 when the AL source could not be made
        ClipRef clip;               ///< held exactly while its buffer is attached to `source`
        std::uint64_t started = 0;  ///< order of the last start, for taking over the oldest
    };
    struct Source {
        float volume = 1.0f;
        float pitch = 1.0f;
        bool loop = false;
        ClipRef clip;
        Voice own;
        std::vector<Voice> oneShots;
    };
    // One uploaded clip. The weak reference keeps the list from holding clips alive, and `key`
    // allows a cheap address compare that counts only while that reference has not expired.
    struct Buffer {
        const AudioClip* key = nullptr;
        std::weak_ptr<const AudioClip> clip;
        ALuint buffer = 0;
    };
    /// Room for the uploads of this many clips before the list grows, so that a clip's first play
    /// during a run allocates nothing of ours (a game's sound set is a few dozen clips).
    static constexpr std::size_t kReservedBuffers = 64;

    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    bool loopback = false;
    LPALCRENDERSAMPLESSOFT renderSamples = nullptr;
    std::unique_ptr<RecordingAudioBackend> silent;
    std::unordered_map<SourceId, Source> sources;
    std::vector<Buffer> buffers;  // few: searched in order

    Impl() { buffers.reserve(kReservedBuffers); }
    // Ids count up from here and are not reused, so an id kept after DestroySource does not reach
    // a newer source.
    SourceId lastId = kNoSource;
    std::uint64_t starts = 0;
    bool muted = false;

    // From here on a non-null `silent` is the switch the public calls test before they touch AL.
    void RunSilent(const char* why) {
        Log::Info(why);
        silent = std::make_unique<RecordingAudioBackend>(0);
    }

    // Needs an open `device`. On failure it closes the device and clears both pointers, so the
    // caller can go silent with nothing left to release.
    bool MakeContext(const ALCint* attributes) {
        context = alcCreateContext(device, attributes);
        if (!context || !alcMakeContextCurrent(context)) {
            if (context) alcDestroyContext(context);
            context = nullptr;
            alcCloseDevice(device);
            device = nullptr;
            return false;
        }
        // The AL error flag stays set until read; clearing it here keeps the first AlFailed from
        // reporting something older.
        alGetError();
        return true;
    }

    // The pointer stays good while other sources are added, since the map does not move its
    // elements, but not past the erase of this id.
    Source* Find(SourceId id) {
        auto it = sources.find(id);
        return it == sources.end() ? nullptr : &it->second;
    }
    const Source* Find(SourceId id) const {
        auto it = sources.find(id);
        return it == sources.end() ? nullptr : &it->second;
    }

    // Takes the current volume and pitch from `s`, so a one-shot voice made long after SetVolume
    // or SetPitch matches the others. Returns 0 on failure.
    ALuint MakeAlSource(const Source& s) {
        ALuint source = 0;
        alGenSources(1, &source);
        if (AlFailed("creating a source")) return 0;
        // Centred on the listener and never attenuated by distance.
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
        alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
        alSourcef(source, AL_GAIN, s.volume);
        alSourcef(source, AL_PITCH, s.pitch);
        return source;
    }

    static void Release(Voice& v) {
        if (v.source == 0) return;
        alSourceStop(v.source);
        // Detaching must come before the clip is let go: AL refuses to delete a buffer that is
        // still attached to a source, and PruneBuffers deletes by expired clip. The AL source
        // itself is kept for the next start.
        alSourcei(v.source, AL_BUFFER, 0);
        v.clip.reset();
    }

    static void DeleteVoice(Voice& v) {
        Release(v);
        if (v.source != 0) alDeleteSources(1, &v.source);
        v.source = 0;
    }

    /// Deletes uploads whose clip is gone; no voice can still use them, see Voice::clip.
    void PruneBuffers() {
        for (std::size_t i = 0; i < buffers.size();) {
            if (buffers[i].clip.expired()) {
                alDeleteBuffers(1, &buffers[i].buffer);
                // The last entry fills the gap and `i` stays put so that it is checked too: with
                // A, B, C and A expired, C moves to index 0 and is looked at next.
                buffers[i] = std::move(buffers.back());
                buffers.pop_back();
            } else {
                ++i;
            }
        }
    }

    ALuint BufferFor(const ClipRef& clip) {
        // While the cached clip lives, no other clip can sit at its address.
        for (const Buffer& b : buffers)
            if (b.key == clip.get() && !b.clip.expired()) return b.buffer;
        // Reached only when a new upload is needed, so replaying a cached clip skips this pass. It
        // also drops an expired entry whose address the new clip may have taken.
        PruneBuffers();
        ALuint buffer = 0;
        alGenBuffers(1, &buffer);
        if (AlFailed("creating a buffer")) return 0;
        const ALenum format = clip->Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
        // The size is in bytes: 88200 16-bit samples give 176400.
        alBufferData(buffer, format, clip->Samples().data(),
                     static_cast<ALsizei>(clip->Samples().size() * sizeof(std::int16_t)), clip->SampleRate());
        if (AlFailed("uploading a clip")) {
            alDeleteBuffers(1, &buffer);
            return 0;
        }
        buffers.push_back(Buffer{clip.get(), clip, buffer});
        return buffer;
    }

    // Restarts the voice from the beginning of `clip`. Without an AL source or a buffer it returns
    // before changing anything, so whatever the voice was playing goes on.
    void Start(Voice& v, const ClipRef& clip, bool loop) {
        if (v.source == 0) return;
        const ALuint buffer = BufferFor(clip);
        if (buffer == 0) return;
        // AL does not allow the buffer of a playing source to be changed, so the stop comes first.
        // The old clip is replaced only after its buffer is detached.
        alSourceStop(v.source);
        alSourcei(v.source, AL_BUFFER, static_cast<ALint>(buffer));
        alSourcei(v.source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
        v.clip = clip;
        v.started = ++starts;
        alSourcePlay(v.source);
        AlFailed("starting a clip");
    }

    /// A free one-shot voice, a new one while there are fewer than kOneShotVoices, else the one
    /// started longest ago.
    Voice* OneShotVoice(Source& s) {
        // A finished voice may still hold its last clip if Update has not run since; Start
        // replaces it.
        for (Voice& v : s.oneShots)
            if (v.source != 0 && !IsSourcePlaying(v.source)) return &v;
        if (s.oneShots.size() < static_cast<std::size_t>(kOneShotVoices)) {
            const ALuint source = MakeAlSource(s);
            if (source != 0) {
                s.oneShots.push_back(Voice{source, nullptr});
                return &s.oneShots.back();
            }
        }
        // Empty only when not even the first AL source could be made. If a later one fails, the
        // voices already there are taken over instead.
        if (s.oneShots.empty()) return nullptr;
        // Start numbers come from one counter for the whole backend: among voices started as 5, 9,
        // 7 and 6, the one with 5 is taken.
        return &*std::min_element(s.oneShots.begin(), s.oneShots.end(),
                                  [](const Voice& a, const Voice& b) { return a.started < b.started; });
    }

    // Also passes voices whose source is 0, so `f` has to check for that.
    template <typename F>
    static void ForEachVoice(Source& s, F&& f) {
        f(s.own);
        for (Voice& v : s.oneShots) f(v);
    }
};

OpenAlAudioBackend::OpenAlAudioBackend(const std::string& deviceName) : _impl(std::make_unique<Impl>()) {
    _impl->device = alcOpenDevice(deviceName.empty() ? nullptr : deviceName.c_str());
    if (!_impl->device || !_impl->MakeContext(nullptr)) _impl->RunSilent("Audio: no output device, running silent");
}

OpenAlAudioBackend::OpenAlAudioBackend(LoopbackTag, int sampleRate) : _impl(std::make_unique<Impl>()) {
    // Asked of the null device because the loopback functions are needed before a device can be
    // opened.
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        _impl->RunSilent("Audio: no loopback device, running silent");
        return;
    }
    auto openLoopback =
        reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto isFormatSupported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
        alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
    _impl->renderSamples = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (openLoopback && isFormatSupported && _impl->renderSamples) _impl->device = openLoopback(nullptr);
    // A non-null device implies that all three functions were found, so the call through the
    // pointer is valid here.
    if (_impl->device && !isFormatSupported(_impl->device, sampleRate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
        alcCloseDevice(_impl->device);
        _impl->device = nullptr;
    }
    // Pairs ended by 0, asking for the same rate, channels and sample type as checked above.
    const ALCint attributes[] = {
        ALC_FREQUENCY, sampleRate, ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT, 0};
    if (!_impl->device || !_impl->MakeContext(attributes)) {
        _impl->RunSilent("Audio: no loopback device, running silent");
        return;
    }
    _impl->loopback = true;
}

std::unique_ptr<OpenAlAudioBackend> OpenAlAudioBackend::CreateLoopback(int sampleRate) {
    // The constructor is private, which std::make_unique could not call.
    return std::unique_ptr<OpenAlAudioBackend>(new OpenAlAudioBackend(LoopbackTag{}, sampleRate));
}

OpenAlAudioBackend::~OpenAlAudioBackend() {
    if (_impl->silent) return;
    // Order matters: voices go before the buffers attached to them, AL objects before their
    // context, and the context before its device.
    for (auto& [id, s] : _impl->sources) Impl::ForEachVoice(s, Impl::DeleteVoice);
    _impl->sources.clear();
    for (Impl::Buffer& b : _impl->buffers) alDeleteBuffers(1, &b.buffer);
    if (alcGetCurrentContext() == _impl->context) alcMakeContextCurrent(nullptr);
    alcDestroyContext(_impl->context);
    alcCloseDevice(_impl->device);
}

bool OpenAlAudioBackend::IsSilent() const { return _impl->silent != nullptr; }

bool OpenAlAudioBackend::IsLoopback() const { return _impl->loopback; }

bool OpenAlAudioBackend::RenderSamples(float* out, int frames) {
    if (frames <= 0) return false;
    if (!_impl->loopback) {
        // Two floats per frame: 256 frames clear 512 values.
        std::fill(out, out + 2 * static_cast<std::size_t>(frames), 0.0f);
        return false;
    }
    _impl->renderSamples(_impl->device, out, frames);
    return true;
}

SourceId OpenAlAudioBackend::CreateSource() {
    if (_impl->silent) return _impl->silent->CreateSource();
    const SourceId id = ++_impl->lastId;
    Impl::Source& s = _impl->sources[id];
    // If this fails the id is still valid and keeps its settings, but Play on it makes no sound.
    s.own.source = _impl->MakeAlSource(s);
    s.oneShots.reserve(kOneShotVoices);  // made on first need, mid-run
    return id;
}

void OpenAlAudioBackend::DestroySource(SourceId source) {
    if (_impl->silent) return _impl->silent->DestroySource(source);
    Impl::Source* s = _impl->Find(source);
    if (!s) return;
    Impl::ForEachVoice(*s, Impl::DeleteVoice);
    _impl->sources.erase(source);
}

void OpenAlAudioBackend::SetVolume(SourceId source, float volume) {
    if (_impl->silent) return _impl->silent->SetVolume(source, volume);
    Impl::Source* s = _impl->Find(source);
    if (!s) return;
    // The clamped value is stored, so GetVolume may return something other than what was passed
    // in.
    s->volume = ClampVolume(volume);
    Impl::ForEachVoice(*s, [s](Impl::Voice& v) {
        if (v.source != 0) alSourcef(v.source, AL_GAIN, s->volume);
    });
}

void OpenAlAudioBackend::SetPitch(SourceId source, float pitch) {
    if (_impl->silent) return _impl->silent->SetPitch(source, pitch);
    Impl::Source* s = _impl->Find(source);
    if (!s) return;
    s->pitch = ClampPitch(pitch);
    Impl::ForEachVoice(*s, [s](Impl::Voice& v) {
        if (v.source != 0) alSourcef(v.source, AL_PITCH, s->pitch);
    });
}

float OpenAlAudioBackend::GetVolume(SourceId source) const {
    if (_impl->silent) return _impl->silent->GetVolume(source);
    const Impl::Source* s = _impl->Find(source);
    return s ? s->volume : 1.0f;
}

float OpenAlAudioBackend::GetPitch(SourceId source) const {
    if (_impl->silent) return _impl->silent->GetPitch(source);
    const Impl::Source* s = _impl->Find(source);
    return s ? s->pitch : 1.0f;
}

void OpenAlAudioBackend::SetLoop(SourceId source, bool loop) {
    if (_impl->silent) return _impl->silent->SetLoop(source, loop);
    Impl::Source* s = _impl->Find(source);
    if (!s) return;
    s->loop = loop;
    // Only the source's own voice loops; one-shots are started with looping off.
    if (s->own.source != 0) alSourcei(s->own.source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

bool OpenAlAudioBackend::GetLoop(SourceId source) const {
    if (_impl->silent) return _impl->silent->GetLoop(source);
    const Impl::Source* s = _impl->Find(source);
    return s && s->loop;
}

void OpenAlAudioBackend::SetClip(SourceId source, ClipRef clip) {
    if (_impl->silent) return _impl->silent->SetClip(source, std::move(clip));
    Impl::Source* s = _impl->Find(source);
    // Setting the same clip again leaves it playing. Another clip, or null, stops the own voice,
    // while one-shots play on.
    if (!s || s->clip == clip) return;
    Impl::Release(s->own);
    s->clip = std::move(clip);
}

void OpenAlAudioBackend::Play(SourceId source) {
    if (_impl->silent) return _impl->silent->Play(source);
    Impl::Source* s = _impl->Find(source);
    if (!s || !s->clip) return;
    _impl->Start(s->own, s->clip, s->loop);
}

void OpenAlAudioBackend::PlayOneShot(SourceId source, ClipRef clip) {
    if (_impl->silent) return _impl->silent->PlayOneShot(source, std::move(clip));
    Impl::Source* s = _impl->Find(source);
    if (!s || !clip) return;
    if (Impl::Voice* v = _impl->OneShotVoice(*s)) _impl->Start(*v, clip, false);
}

void OpenAlAudioBackend::Stop(SourceId source) {
    if (_impl->silent) return _impl->silent->Stop(source);
    Impl::Source* s = _impl->Find(source);
    if (!s) return;
    // The own voice keeps its buffer and clip attached, while one-shots are released at once so
    // their clips can go.
    if (s->own.source != 0) alSourceStop(s->own.source);
    for (Impl::Voice& v : s->oneShots) Impl::Release(v);
}

bool OpenAlAudioBackend::IsPlaying(SourceId source) const {
    if (_impl->silent) return _impl->silent->IsPlaying(source);
    const Impl::Source* s = _impl->Find(source);
    if (!s) return false;
    if (IsSourcePlaying(s->own.source)) return true;
    return std::any_of(s->oneShots.begin(), s->oneShots.end(),
                       [](const Impl::Voice& v) { return IsSourcePlaying(v.source); });
}

void OpenAlAudioBackend::Update(double unscaledSeconds) {
    if (_impl->silent) return _impl->silent->Update(unscaledSeconds);
    for (auto& [id, s] : _impl->sources)
        for (Impl::Voice& v : s.oneShots)
            if (v.clip && !IsSourcePlaying(v.source)) Impl::Release(v);
}

void OpenAlAudioBackend::SetMasterMute(bool muted) {
    if (_impl->silent) return _impl->silent->SetMasterMute(muted);
    _impl->muted = muted;
    // The listener gain scales the whole mix, so clips keep advancing while muted and the sources'
    // own volumes stay as set.
    alListenerf(AL_GAIN, muted ? 0.0f : 1.0f);
}

bool OpenAlAudioBackend::IsMasterMuted() const {
    if (_impl->silent) return _impl->silent->IsMasterMuted();
    return _impl->muted;
}

}  // namespace engine
