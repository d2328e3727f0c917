#pragma once

namespace engine {
class ComponentRegistry;
/// "CircleCollider2D", "BoxCollider2D", "PolygonCollider2D", "EdgeCollider2D".
void RegisterPhysicsComponents(ComponentRegistry& registry);
}  // namespace engine
