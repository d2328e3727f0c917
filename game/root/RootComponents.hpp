#pragma once

namespace engine {
class ComponentRegistry;
}

namespace rw {
/// "GrowingLine2D", "GrowRoot", "SubRoot", "Water", "Poison", "Ground", "Spawner".
void RegisterRootComponents(engine::ComponentRegistry& registry);
}  // namespace rw
