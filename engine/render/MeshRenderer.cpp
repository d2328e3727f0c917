#include "engine/render/MeshRenderer.hpp"

#include "engine/core/Scene.hpp"
#include "engine/render/DrawLists.hpp"

namespace engine {

Material& MeshRenderer::Material() {
    if (!_material)
        _material = _materialAsset ? _materialAsset->Prototype().Clone() : std::make_unique<engine::Material>();
    return *_material;
}

const Material& MeshRenderer::DrawnMaterial() const {
    if (_material) return *_material;
    if (_materialAsset) return _materialAsset->Prototype();
    static const engine::Material none;
    return none;
}

void MeshRenderer::OnEnable() { DrawLists::Of(scene()).meshes.Add(this); }

void MeshRenderer::OnDisable() { DrawLists::Of(scene()).meshes.Remove(this); }

}  // namespace engine
