/*
 * Every playing call passes the same gate before it forwards the name: the provider reference is
 * tested, looked up again if empty, and dereferenced only when that succeeds.
 */
#include "utils/AudioManager.hpp"

#include "engine/core/Scene.hpp"
#include "utils/AudioProvider.hpp"

namespace rw {

bool AudioManager::HasProvider() {
    if (!_provider) {
        const engine::Scene* scene = engine::Scene::Active();
        _provider = scene ? scene->FindObjectOfType<AudioProvider>() : nullptr;
    }
    return static_cast<bool>(_provider);
}

// The provider check comes first, so the lookup runs and fills the cache even while sound is
// switched off.
bool AudioManager::IsAbleToPlay() { return HasProvider() && IsSoundEnabled; }

void AudioManager::Play(const std::string& name) {
    if (IsAbleToPlay()) _provider->Play(name);
}

void AudioManager::PlayRand(const std::string& name, float pitch) {
    if (IsAbleToPlay()) _provider->PlayRand(name, pitch);
}

void AudioManager::PlaySource(const std::string& name) {
    if (IsAbleToPlay()) _provider->PlaySource(name);
}

void AudioManager::StopSource(const std::string& name) {
    if (IsAbleToPlay()) _provider->StopSource(name);
}

engine::AudioSource* AudioManager::GetSource(const std::string& name) {
    return HasProvider() ? _provider->GetSource(name) : nullptr;
}

}  // namespace rw
