/*
 * Holds mesh data on the CPU and tracks what still has to be uploaded. The setters pass through
 * SetChannel, which copies the changed tail, widens that channel's dirty range and raises the
 * version; MarkUploaded empties the ranges and records the version reached. IsDrawable caches its
 * index check until the triangles or the vertex count change.
 */
#include "engine/render/Mesh.hpp"

#include <algorithm>

namespace engine {

template <class T>
void Mesh::SetChannel(std::vector<T>& channel, DirtyRange& dirty, const std::vector<T>& source,
                      std::size_t firstChanged) {
    // Without this, the resize below would cut the source too before it is read.
    if (&source == &channel) return;  // handed its own contents back: nothing changes
    std::size_t oldSize = channel.size();
    std::size_t newSize = source.size();
    // Elements the mesh does not hold yet are copied whatever the caller says.
    std::size_t start = std::min({firstChanged, oldSize, newSize});
    // Elements before firstChanged are taken as equal without comparing, so the caller must name
    // the first real difference.
    if (start == newSize && newSize == oldSize) return;

    channel.resize(start);  // keeps the capacity, so refilling up to the old size allocates nothing
    channel.insert(channel.end(), source.begin() + static_cast<std::ptrdiff_t>(start), source.end());

    // With 10 elements held, 12 given and firstChanged 8, elements 8 to 11 are copied, and a
    // pending {3, 5} grows to {3, 12}.
    if (start < newSize) {
        dirty = dirty.Empty() ? DirtyRange{start, newSize}
                              : DirtyRange{std::min(dirty.begin, start), std::max(dirty.end, newSize)};
    }
    // After a shrink to 6 elements, a pending {3, 10} becomes {3, 6}.
    dirty.end = std::min(dirty.end, newSize);
    if (dirty.Empty()) dirty = {};
    ++_version;
}

void Mesh::SetVertices(const std::vector<Vec3>& source, std::size_t firstChanged) {
    std::size_t oldCount = _vertices.size();
    SetChannel(_vertices, _verticesDirty, source, firstChanged);
    // Moved vertices cannot put an index out of range; only a new count can.
    if (_vertices.size() != oldCount) _indicesChecked = false;
}

void Mesh::SetUVs(const std::vector<Vec2>& source, std::size_t firstChanged) {
    SetChannel(_uvs, _uvsDirty, source, firstChanged);
}

void Mesh::SetNormals(const std::vector<Vec3>& source, std::size_t firstChanged) {
    SetChannel(_normals, _normalsDirty, source, firstChanged);
}

void Mesh::SetTriangles(const std::vector<int>& source, std::size_t firstChanged) {
    uint64_t before = _version;
    SetChannel(_triangles, _trianglesDirty, source, firstChanged);
    if (_version != before) _indicesChecked = false;
}

void Mesh::Clear() {
    if (_vertices.empty() && _uvs.empty() && _normals.empty() && _triangles.empty()) return;
    _vertices.clear();
    _uvs.clear();
    _normals.clear();
    _triangles.clear();
    _verticesDirty = _uvsDirty = _normalsDirty = _trianglesDirty = {};
    _indicesChecked = false;
    ++_version;
}

void Mesh::Reserve(std::size_t vertices, std::size_t indices) {
    _vertices.reserve(vertices);
    _uvs.reserve(vertices);
    _normals.reserve(vertices);
    _triangles.reserve(indices);
}

// Call after sending the dirty ranges, since they are forgotten here.
void Mesh::MarkUploaded() {
    _verticesDirty = _uvsDirty = _normalsDirty = _trianglesDirty = {};
    _uploadedVersion = _version;
}

bool Mesh::IsDrawable() const {
    if (_triangles.size() % 3 != 0) return false;
    if (!_uvs.empty() && _uvs.size() != _vertices.size()) return false;
    if (!_normals.empty() && _normals.size() != _vertices.size()) return false;
    if (!_indicesChecked) {
        int count = VertexCount();
        // An empty index list passes.
        _indicesInRange =
            std::all_of(_triangles.begin(), _triangles.end(), [count](int i) { return i >= 0 && i < count; });
        _indicesChecked = true;
    }
    return _indicesInRange;
}

}  // namespace engine
