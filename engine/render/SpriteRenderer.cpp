#include "engine/render/SpriteRenderer.hpp"

#include "engine/core/Scene.hpp"
#include "engine/render/DrawLists.hpp"

namespace engine {

Material& SpriteRenderer::Material() {
    if (!_material)
        _material = _materialAsset ? _materialAsset->Prototype().Clone() : std::make_unique<engine::Material>();
    return *_material;
}

const Material& SpriteRenderer::DrawnMaterial() const {
    if (_material) return *_material;
    if (_materialAsset) return _materialAsset->Prototype();
    static const engine::Material none;
    return none;
}

void SpriteRenderer::OnEnable() { DrawLists::Of(scene()).sprites.Add(this); }

void SpriteRenderer::OnDisable() { DrawLists::Of(scene()).sprites.Remove(this); }

}  // namespace engine
