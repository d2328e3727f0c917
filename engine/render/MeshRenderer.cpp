#include "engine/render/MeshRenderer.hpp"

#include "engine/Scene.hpp"
#include "engine/render/DrawLists.hpp"

namespace engine {

Material& MeshRenderer::Material() {
    if (!_material)
        _material = _materialAsset ? _materialAsset->Prototype().Clone() : std::make_unique<engine::Material>();
    return *_material;
}

void MeshRenderer::OnEnable() { scene().Drawing().meshes.Add(this); }

void MeshRenderer::OnDisable() { scene().Drawing().meshes.Remove(this); }

}  // namespace engine
