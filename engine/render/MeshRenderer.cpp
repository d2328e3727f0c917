#include "engine/render/MeshRenderer.hpp"

namespace engine {

Material& MeshRenderer::Material() {
    if (!_material)
        _material = _materialAsset ? _materialAsset->Prototype().Clone() : std::make_unique<engine::Material>();
    return *_material;
}

}  // namespace engine
