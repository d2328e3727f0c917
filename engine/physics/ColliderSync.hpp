// Brings the physics shapes of a scene to where their objects are, before each physics step.
#pragma once

namespace engine {
class Scene;
void SyncColliders(Scene& scene);
}  // namespace engine
