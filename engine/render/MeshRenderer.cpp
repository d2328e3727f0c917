/*
 * Lists a mesh renderer among its scene's meshes while it is enabled.
 */
#include "engine/render/MeshRenderer.hpp"

#include "engine/render/DrawLists.hpp"

namespace engine {

void MeshRenderer::OnEnable() { KeepWhileEnabled(DrawLists::Of(scene()).meshes.Add(this)); }

}  // namespace engine
