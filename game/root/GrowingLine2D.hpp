// The path travelled by a moving end point, drawn as a flat ribbon one unit wide in mesh space.
//
// The owner moves the end by small steps in the object's local 2D frame. The line keeps key points
// where the path bent far enough or got long enough; a key point extends the mesh by one quad and a
// plain step only moves the last pair of vertices, so both cost the same on a long line as on a short
// one. The mesh always equals a full rebuild from the key points: one vertex pair per key point plus
// the pair of the moving end (the last two vertices), U = length along the line, V = 0 on the right
// of travel and 1 on the left, in-plane normals pointing outwards. The material draws the width and
// everything else; it gets the current length as "_Length".
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Settings.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Mesh.hpp"
#include "game/root/GrowLinePoint.hpp"

namespace rw {

class GrowingLine2D : public engine::Component {
public:
    /// Moves the end point by `localMove` and updates the ribbon. The only mutating operation.
    void Grow(engine::Vec2 localMove);
    /// Makes room for a line of up to `length` local units (at most kMaxReservedKeyPoints key
    /// points), so that growing it that far allocates nothing more. Costs memory, not behaviour.
    void ReserveForLength(float length);
    static constexpr int kMaxReservedKeyPoints = 2048;

    /// Drawn length: the length through all key points plus the distance from the last one to the end.
    float Length() const { return _length; }
    /// The object's own material instance (of its MeshRenderer), taken at creation.
    engine::Material* Material() const { return _material; }
    /// A copy of the key points in order of addition.
    std::vector<GrowLinePoint> Points() const { return _points; }
    int PointCount() const { return static_cast<int>(_points.size()); }
    /// The current end point of the line, local.
    engine::Vec2 LastPosition() const { return _lastPosition; }
    /// The ribbon mesh, owned here and drawn by the object's MeshRenderer.
    const engine::Mesh& Mesh() const { return *_mesh; }

    static void DescribeSettings(engine::Schema<GrowingLine2D>& s);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    void FirstGrow(engine::Vec2 localMove);
    /// Rebuilds every vertex, UV, normal and index from the key points.
    void RegenerateMesh();
    /// The mesh of RegenerateMesh after one more key point, reached by turning the moving end's
    /// pair into the new point's pair and appending a new moving end and its quad.
    void AppendLastPointToMesh();
    void AddPointToMesh(const GrowLinePoint& point);
    void AddTriangles();
    void TransformMesh(engine::Vec2 direction);
    void AttachMesh();

    // settings
    float _minAngle = 0;     // degrees: a turn of at least this much may add a key point...
    float _minDistance = 0;  // ...once the end is at least this far from the last key point
    float _maxDistance = 0;  // the end this far from the last key point always adds one

    engine::Vec2 _lastPosition{0, 0};
    engine::Vec2 _lastDirection{1, 0};
    float _fixedLength = 0;  // length through all key points; 0 also means nothing has grown yet
    std::vector<GrowLinePoint> _points;
    float _length = 0;
    engine::Material* _material = nullptr;
    std::unique_ptr<engine::Material> _ownMaterial;  // stands in when the object has no MeshRenderer
    std::shared_ptr<engine::Mesh> _mesh;
    bool _meshAttached = false;

    // Working lists the mesh is uploaded from; kept and reused.
    std::vector<engine::Vec3> _vertices;
    std::vector<engine::Vec2> _uv;
    std::vector<engine::Vec3> _normals;
    std::vector<int> _triangles;
};

}  // namespace rw
