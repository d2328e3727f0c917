/*
 * Hands the registry eight component types, each under a string spelled like its class; the
 * strings are plain literals, so renaming a class does not change the name it is registered under.
 */
#include "game/RootComponents.hpp"

#include "engine/ComponentRegistry.hpp"
#include "game/Ground.hpp"
#include "game/GrowRoot.hpp"
#include "game/GrowingLine2D.hpp"
#include "game/Poison.hpp"
#include "game/Spawner.hpp"
#include "game/SubRoot.hpp"
#include "game/TestRoot.hpp"
#include "game/Water.hpp"

namespace rw {

void RegisterRootComponents(engine::ComponentRegistry& registry) {
    registry.Register<GrowingLine2D>("GrowingLine2D");
    registry.Register<GrowRoot>("GrowRoot");
    registry.Register<SubRoot>("SubRoot");
    registry.Register<TestRoot>("TestRoot");
    registry.Register<Water>("Water");
    registry.Register<Poison>("Poison");
    registry.Register<Ground>("Ground");
    registry.Register<Spawner>("Spawner");
}

}  // namespace rw
