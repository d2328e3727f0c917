/*
 * Binds the sound and camera component classes to the type names content uses, one registration
 * call per class.
 */
#include "utils/SoundComponents.hpp"

#include "engine/core/ComponentRegistry.hpp"
#include "utils/AudioProvider.hpp"
#include "utils/CameraFollow.hpp"

namespace rw {

void RegisterSoundComponents(engine::ComponentRegistry& registry) {
    registry.Register<AudioProvider>("AudioProvider");
    registry.Register<CameraFollow>("CameraFollow");
}

}  // namespace rw
