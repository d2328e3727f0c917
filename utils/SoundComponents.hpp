// Registers the utility library's sound and camera component types that content may name.
#pragma once

namespace engine {
class ComponentRegistry;
}

namespace rw {
/// "AudioProvider" and "CameraFollow".
void RegisterSoundComponents(engine::ComponentRegistry& registry);
}  // namespace rw
