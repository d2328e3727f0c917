/*
 * Reads the object's position once per Play, so later movement is not passed to the backend.
 */
#include "engine/fx/ParticleEffect.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/fx/ParticleService.hpp"

namespace engine {

void ParticleEffect::Play() {
    if (!IsActiveAndEnabled()) return;
    ParticleService::Backend().Play(_effect, transform().Position());
}

}  // namespace engine
