// Draws a mesh with the object's own material instance. The mesh is shared: its owner (a ribbon,
// for one) builds it and hands it over; the renderer only reads it.
#pragma once

#include <memory>

#include "engine/content/TemplateLibrary.hpp"
#include "engine/core/Component.hpp"
#include "engine/render/MaterialAsset.hpp"
#include "engine/render/Mesh.hpp"

namespace engine {

class MeshRenderer : public Component {
public:
    /// The mesh drawn; null draws nothing.
    const std::shared_ptr<Mesh>& SharedMesh() const { return _mesh; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh) { _mesh = std::move(mesh); }

    /// This object's own instance, cloned from the content material on first use (an empty
    /// material when none is set); changing it changes no other object.
    engine::Material& Material();
    /// What it is drawn with, read without making an instance: its own once made, else the content
    /// material, else an empty one (the renderer reads this, so drawing allocates nothing).
    const engine::Material& DrawnMaterial() const;
    /// The content material the instance comes from, or null.
    const std::shared_ptr<const MaterialAsset>& SharedMaterial() const { return _materialAsset; }

    static void DescribeSettings(Schema<MeshRenderer>& s) { s.Optional("Material", &MeshRenderer::_materialAsset); }

protected:
    // listed in the scene's draw lists while enabled
    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<Mesh> _mesh;
    std::shared_ptr<const MaterialAsset> _materialAsset;
    std::unique_ptr<engine::Material> _material;
};

}  // namespace engine
