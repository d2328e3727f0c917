/*
 * Turns a sound name into playback: a search finds the record, a source is chosen, the record's
 * volume and a newly drawn pitch are written to it, and then it starts. Play and PlayRand share
 * the pool that OnCreate builds, so until that has run they find no source and play nothing.
 * Sourced sounds bypass the pool and use the source held by their record.
 */
#include "utils/AudioProvider.hpp"

#include "engine/core/GameObject.hpp"
#include "utils/PelnorExtensions.hpp"
#include "utils/Random.hpp"

namespace rw {

void AudioProvider::DescribeSettings(engine::Schema<AudioProvider>& s) {
    s.Field("_sourcesPoolSize", &AudioProvider::_sourcesPoolSize);
    s.Optional("_sounds", &AudioProvider::_sounds);
    s.Optional("_multiSounds", &AudioProvider::_multiSounds);
    s.Optional("_sourcedSounds", &AudioProvider::_sourcedSounds);
}

void AudioProvider::OnCreate() {
    _lastInterruptedSource = -1;
    // With a limit of 64, a setting of 0 becomes 1 and 100 becomes 64, so the size is positive
    // when it is cast to std::size_t below.
    if (_sourcesPoolSize < 1 || _sourcesPoolSize > kMaxPoolSize) {
        engine::Log::Error("AudioProvider: _sourcesPoolSize " + std::to_string(_sourcesPoolSize) + " is outside 1.." +
                           std::to_string(kMaxPoolSize) + "; using the nearest");
        _sourcesPoolSize = _sourcesPoolSize < 1 ? 1 : kMaxPoolSize;
    }
    _controls.clear();
    _controls.reserve(static_cast<std::size_t>(_sourcesPoolSize));
    for (int i = 0; i < _sourcesPoolSize; ++i) _controls.emplace_back(object().AddComponent<engine::AudioSource>());
}

void AudioProvider::Play(const std::string& name) {
    const Sound* config = Find(_sounds, name);
    if (!config) return;
    engine::AudioSource* source = GetFreeSource();
    if (!source) return;
    ConfigSource(*source, *config);
    source->PlayOneShot(config->clip);
}

void AudioProvider::PlayRand(const std::string& name, float pitch) {
    const MultiSound* config = Find(_multiSounds, name);
    if (!config || config->clips.empty()) return;  // a multi-sound without clips has nothing to play
    engine::AudioSource* source = GetFreeSource();
    if (!source) return;
    ConfigSource(*source, *config);
    // ConfigSource has just replaced the pitch, so the factor scales this draw alone and does not
    // build up over repeated plays: a draw of 0.9 with a factor of 1.2 gives 1.08.
    source->SetPitch(source->Pitch() * pitch);
    source->PlayOneShot(PelnorExtensions::Rand(config->clips));
}

void AudioProvider::PlaySource(const std::string& name) {
    const SourcedSound* config = Find(_sourcedSounds, name);
    if (!config) return;
    engine::AudioSource* source = config->source.Get();
    if (!source) return;
    ConfigSource(*source, *config);
    source->Play();
}

void AudioProvider::StopSource(const std::string& name) {
    if (engine::AudioSource* source = GetSource(name)) source->Stop();
}

engine::AudioSource* AudioProvider::GetSource(const std::string& name) const {
    const SourcedSound* config = Find(_sourcedSounds, name);
    return config ? config->source.Get() : nullptr;
}

engine::AudioSource* AudioProvider::GetFreeSource() {
    AudioSourceControl* control = GetFreeControl();
    // A destroyed source never counts as free, but a take-over can still land on its slot, so
    // callers must test the result for null.
    return control ? control->Source() : nullptr;
}

AudioSourceControl* AudioProvider::GetFreeControl() {
    if (_controls.empty()) return nullptr;
    for (AudioSourceControl& control : _controls)
        if (control.IsFree()) return &control;
    const int count = static_cast<int>(_controls.size());
    // Starting from -1 makes the first take-over use slot 0; with three sources, slot 2 is
    // followed by (2 + 1) % 3 = 0. The early return for an empty pool keeps the divisor above
    // zero.
    _lastInterruptedSource = (_lastInterruptedSource + 1) % count;
    return &_controls[static_cast<std::size_t>(_lastInterruptedSource)];
}

void AudioProvider::ConfigSource(engine::AudioSource& source, const SoundConfig& config) {
    source.SetVolume(config.volume);
    const std::shared_ptr<FloatRange>& range = config.pitchRange;
    // Without a range the pitch is set to 1 explicitly, because a reused source would otherwise
    // keep the pitch of its previous sound.
    source.SetPitch(range ? Random::Range(range->Min, range->Max) : 1.0f);
}

}  // namespace rw
