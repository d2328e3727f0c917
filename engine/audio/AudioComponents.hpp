// Registers the audio component types that content may name.
#pragma once

namespace engine {
class ComponentRegistry;
/// "AudioSource".
void RegisterAudioComponents(ComponentRegistry& registry);
}  // namespace engine
