#pragma once

namespace engine {
class ComponentRegistry;
/// "MeshRenderer", "SpriteRenderer", "Camera".
void RegisterRenderComponents(ComponentRegistry& registry);
}  // namespace engine
