/*
 * Hands the effect's name and the object's position at the moment of the call to whichever backend
 * is current.
 */
#include "engine/fx/ParticleEffect.hpp"

#include "engine/GameObject.hpp"
#include "engine/Transform.hpp"
#include "engine/fx/ParticleService.hpp"

namespace engine {

void ParticleEffect::Play() {
    if (!IsActiveAndEnabled()) return;
    ParticleService::Backend().Play(_effect, transform().Position());
}

}  // namespace engine
