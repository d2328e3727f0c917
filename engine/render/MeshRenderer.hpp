// Draws a mesh with the object's own material instance. The mesh is shared: its owner (a ribbon,
// for one) builds it and hands it over; the renderer only reads it.
#pragma once

#include <memory>

#include "engine/content/TemplateLibrary.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/Renderer.hpp"

namespace engine {

class MeshRenderer : public Renderer {
public:
    /// The mesh drawn; null draws nothing.
    const std::shared_ptr<Mesh>& SharedMesh() const { return _mesh; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh) { _mesh = std::move(mesh); }

    static void DescribeSettings(Schema<MeshRenderer>& s) { s.Optional("Material", &MeshRenderer::_materialAsset); }

protected:
    // listed in the scene's draw lists while enabled
    void OnEnable() override;

private:
    std::shared_ptr<Mesh> _mesh;
};

}  // namespace engine
