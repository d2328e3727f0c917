/*
 * Ties the names used for render components to their C++ types in the given registry. The particle
 * effect, which lives outside the render folder, is registered here too.
 */
#include "engine/render/RenderComponents.hpp"

#include "engine/core/ComponentRegistry.hpp"
#include "engine/fx/ParticleEffect.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/SpriteRenderer.hpp"

namespace engine {

void RegisterRenderComponents(ComponentRegistry& registry) {
    registry.Register<MeshRenderer>("MeshRenderer");
    registry.Register<SpriteRenderer>("SpriteRenderer");
    registry.Register<Camera>("Camera");
    registry.Register<ParticleEffect>("ParticleEffect");
}

}  // namespace engine
