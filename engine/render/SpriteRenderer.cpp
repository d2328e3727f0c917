/*
 * Lists a sprite renderer among its scene's sprites while it is enabled.
 */
#include "engine/render/SpriteRenderer.hpp"

#include "engine/render/DrawLists.hpp"

namespace engine {

void SpriteRenderer::OnEnable() { KeepWhileEnabled(DrawLists::Of(scene()).sprites.Add(this)); }

}  // namespace engine
