/*
 * Registers seven component types, each under its own class name as a string. The level components
 * Water, Poison, Ground and Spawner are entered here beside the root ones, so one call covers both
 * groups.
 */
#include "game/root/RootComponents.hpp"

#include "engine/core/ComponentRegistry.hpp"
#include "game/level/Ground.hpp"
#include "game/level/Poison.hpp"
#include "game/level/Spawner.hpp"
#include "game/level/Water.hpp"
#include "game/root/GrowRoot.hpp"
#include "game/root/GrowingLine2D.hpp"
#include "game/root/SubRoot.hpp"

namespace rw {

void RegisterRootComponents(engine::ComponentRegistry& registry) {
    registry.Register<GrowingLine2D>("GrowingLine2D");
    registry.Register<GrowRoot>("GrowRoot");
    registry.Register<SubRoot>("SubRoot");
    registry.Register<Water>("Water");
    registry.Register<Poison>("Poison");
    registry.Register<Ground>("Ground");
    registry.Register<Spawner>("Spawner");
}

}  // namespace rw
