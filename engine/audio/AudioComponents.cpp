/*
 * Binds the content name "AudioSource" to the component class in the given registry.
 */
#include "engine/audio/AudioComponents.hpp"

#include "engine/ComponentRegistry.hpp"
#include "engine/audio/AudioSource.hpp"

namespace engine {

void RegisterAudioComponents(ComponentRegistry& registry) { registry.Register<AudioSource>("AudioSource"); }

}  // namespace engine
