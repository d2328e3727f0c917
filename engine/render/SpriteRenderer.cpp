#include "engine/render/SpriteRenderer.hpp"

namespace engine {

Material& SpriteRenderer::Material() {
    if (!_material)
        _material = _materialAsset ? _materialAsset->Prototype().Clone() : std::make_unique<engine::Material>();
    return *_material;
}

}  // namespace engine
