// Brings the physics shapes of a scene to where their objects are, before each physics step.
#pragma once

#include <vector>

#include "engine/core/SceneService.hpp"

namespace engine {
class Collider2D;
class Scene;

/// The colliders enabled in one scene, kept by the collider components themselves.
struct SceneColliders : SceneService {
    static SceneColliders& Of(Scene& scene);
    std::vector<Collider2D*> items;
};

void SyncColliders(Scene& scene);
}  // namespace engine
