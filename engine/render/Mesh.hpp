// A mesh whose geometry changes while it is drawn: vertices, UV channel 0, normals and triangle
// indices, each copied from the owner's working list.
//
// Every setter names the first element that changed, so the mesh copies only the tail and
// remembers per channel which range [begin, end) changed since the renderer last uploaded it.
// Stretching a ribbon by its end then costs an upload of its last two vertices, not the whole mesh.
// Storage keeps its capacity: setting lists no longer than before allocates nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Math.hpp"

namespace engine {

/// Elements [begin, end) of one channel changed since the last upload; empty when begin == end.
struct DirtyRange {
    std::size_t begin = 0;
    std::size_t end = 0;

    bool Empty() const { return begin >= end; }
    constexpr bool operator==(const DirtyRange&) const = default;
};

class Mesh {
public:
    /// Makes the channel equal to `source`. Elements before `firstChanged` are taken as unchanged
    /// and not copied (as far as the mesh already holds them); a shorter list drops the tail.
    void SetVertices(const std::vector<Vec3>& source, std::size_t firstChanged = 0);
    void SetUVs(const std::vector<Vec2>& source, std::size_t firstChanged = 0);
    void SetNormals(const std::vector<Vec3>& source, std::size_t firstChanged = 0);
    /// Three indices per triangle, counter-clockwise seen from +z, each an index into the vertices.
    void SetTriangles(const std::vector<int>& source, std::size_t firstChanged = 0);
    /// Empties every channel, keeping the storage for the next fill.
    void Clear();
    /// Makes room for this many vertices (in every vertex channel) and triangle indices, so that
    /// filling up to them allocates nothing. Changes nothing the mesh holds.
    void Reserve(std::size_t vertices, std::size_t indices);

    const std::vector<Vec3>& Vertices() const { return _vertices; }
    const std::vector<Vec2>& UVs() const { return _uvs; }
    const std::vector<Vec3>& Normals() const { return _normals; }
    const std::vector<int>& Triangles() const { return _triangles; }
    int VertexCount() const { return static_cast<int>(_vertices.size()); }

    /// What changed since MarkUploaded, clamped to the current sizes. A channel that only shrank
    /// has an empty range; the renderer reads its new size from the list.
    DirtyRange VerticesDirty() const { return _verticesDirty; }
    DirtyRange UVsDirty() const { return _uvsDirty; }
    DirtyRange NormalsDirty() const { return _normalsDirty; }
    DirtyRange TrianglesDirty() const { return _trianglesDirty; }

    /// Grows by one on every change of any channel (contents or size).
    uint64_t Version() const { return _version; }
    /// True while some change has not been uploaded.
    bool NeedsUpload() const { return _version != _uploadedVersion; }
    /// Called by the renderer once it holds the current geometry: every range becomes empty.
    void MarkUploaded();

    /// True when the mesh can be drawn as it is: the triangle count is a multiple of three, every
    /// index names an existing vertex, and UVs and normals are either absent or one per vertex.
    /// The renderer draws nothing for a mesh that is not (mid-edit or faulty).
    bool IsDrawable() const;

private:
    template <class T>
    void SetChannel(std::vector<T>& channel, DirtyRange& dirty, const std::vector<T>& source, std::size_t firstChanged);

    std::vector<Vec3> _vertices;
    std::vector<Vec2> _uvs;
    std::vector<Vec3> _normals;
    std::vector<int> _triangles;
    DirtyRange _verticesDirty;
    DirtyRange _uvsDirty;
    DirtyRange _normalsDirty;
    DirtyRange _trianglesDirty;
    uint64_t _version = 0;
    uint64_t _uploadedVersion = 0;

    // Index check cache: redone only after the triangles or the vertex count changed.
    mutable bool _indicesChecked = true;
    mutable bool _indicesInRange = true;
};

}  // namespace engine
