/*
 * Forwards a component's sound calls to the backend source it owns. The component keeps its own
 * copy of clip, volume, pitch and loop; setters update that copy first and reach the backend only
 * while Id() yields a live source. OnCreate makes the source and hands it the stored values, and
 * OnDestroy gives it back.
 */
#include "engine/audio/AudioSource.hpp"

#include "engine/audio/AudioService.hpp"

namespace engine {

void AudioSource::DescribeSettings(Schema<AudioSource>& s) {
    s.Optional("clip", &AudioSource::_clip);
    s.Optional("volume", &AudioSource::_volume);
    s.Optional("pitch", &AudioSource::_pitch);
    s.Optional("loop", &AudioSource::_loop);
    s.Optional("playOnCreate", &AudioSource::_playOnCreate);
}

// A source id means something only on the backend that issued it, so a changed generation turns it
// into kNoSource and the callers below do nothing.
SourceId AudioSource::Id() const { return _backendGeneration == AudioService::Generation() ? _source : kNoSource; }

void AudioSource::OnCreate() {
    AudioBackend& backend = AudioService::Backend();
    _backendGeneration = AudioService::Generation();
    _source = backend.CreateSource();
    // Settings are bound straight to the fields and bypass the setters, so their values are
    // clamped here.
    _volume = ClampVolume(_volume);
    _pitch = ClampPitch(_pitch);
    backend.SetVolume(_source, _volume);
    backend.SetPitch(_source, _pitch);
    backend.SetLoop(_source, _loop);
    backend.SetClip(_source, _clip);
    // Comes last so the clip starts with its volume, pitch and loop already applied.
    if (_playOnCreate) backend.Play(_source);
}

void AudioSource::OnDisable() {
    if (IsPlaying()) Stop();
}

void AudioSource::OnDestroy() {
    // After a backend switch the id is not passed on, since the new backend may have given the
    // same number to another source.
    if (const SourceId id = Id(); id != kNoSource) AudioService::Backend().DestroySource(id);
    _source = kNoSource;
}

void AudioSource::Play() {
    if (const SourceId id = Id(); id != kNoSource) AudioService::Backend().Play(id);
}

void AudioSource::Stop() {
    if (const SourceId id = Id(); id != kNoSource) AudioService::Backend().Stop(id);
}

bool AudioSource::IsPlaying() const {
    const SourceId id = Id();
    return id != kNoSource && AudioService::Backend().IsPlaying(id);
}

void AudioSource::PlayOneShot(ClipRef clip) {
    if (const SourceId id = Id(); id != kNoSource) AudioService::Backend().PlayOneShot(id, std::move(clip));
}

void AudioSource::SetVolume(float volume) {
    _volume = ClampVolume(volume);
    if (const SourceId id = Id(); id != kNoSource) AudioService::Backend().SetVolume(id, _volume);
}

void AudioSource::SetPitch(float pitch) {
    _pitch = ClampPitch(pitch);
    if (const SourceId id = Id(); id != kNoSource) AudioService::Backend().SetPitch(id, _pitch);
}

void AudioSource::SetLoop(bool loop) {
    _loop = loop;
    if (const SourceId id = Id(); id != kNoSource) AudioService::Backend().SetLoop(id, _loop);
}

void AudioSource::SetClip(ClipRef clip) {
    _clip = std::move(clip);
    if (const SourceId id = Id(); id != kNoSource) AudioService::Backend().SetClip(id, _clip);
}

}  // namespace engine
