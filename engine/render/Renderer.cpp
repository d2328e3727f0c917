/*
 * Keeps drawing on the shared prototype until someone asks for the object's own material; from
 * then on that instance is the one drawn.
 */
#include "engine/render/Renderer.hpp"

namespace engine {

Material& Renderer::Material() {
    if (!_material)
        _material = _materialAsset ? _materialAsset->Prototype().Clone() : std::make_unique<engine::Material>();
    return *_material;
}

const Material& Renderer::DrawnMaterial() const {
    if (_material) return *_material;
    if (_materialAsset) return _materialAsset->Prototype();
    // Static, so the returned reference outlives the call.
    static const engine::Material none;
    return none;
}

}  // namespace engine
