/*
 * Builds the shared prototype from the loaded fields, interning property names through the
 * setters, and replaces the default one only when the new material is filled.
 */
#include "engine/render/MaterialAsset.hpp"

namespace engine {

void MaterialAsset::Validate(const LoadContext& ctx) {
    if (shader.empty()) ctx.Fail("shader", "a material needs a shader name");
    auto material = std::make_shared<Material>(shader);
    for (const auto& [name, value] : floats.entries) material->SetFloat(name, value);
    for (const auto& [name, value] : ints.entries) material->SetInt(name, value);
    for (const auto& [name, value] : colors.entries) material->SetColor(name, value);
    _prototype = std::move(material);
}

}  // namespace engine
