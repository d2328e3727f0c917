// GPU copies of the engine's dynamic meshes, updated by the ranges that changed.
//
// Each mesh gets kBufferSets sets of buffers (a vertex array with positions, UVs, normals and
// indices) used in turn, one set per frame in which the mesh changed: a set is written only when
// the frames that drew from it are long done, so an upload never waits for the GPU. A set that
// comes round again receives every range that changed since it was last written, no more. A
// channel that outgrows its buffer gets new storage (twice the size, filled in full); otherwise
// only changed ranges go up, with glBufferSubData. Buffers of meshes that are gone, or that no
// renderer drew for a few frames, are freed.
// Attribute locations: 0 position (vec3), 1 UV (vec2), 2 normal (vec3).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/render/Mesh.hpp"

namespace engine {

class GlMeshCache {
public:
    static constexpr int kBufferSets = 3;
    /// Frames a mesh may go undrawn before its buffers are freed.
    static constexpr std::uint64_t kIdleFrames = 3;

    /// Elements sent to the GPU during the current frame, per channel (tests, benchmarks).
    struct UploadStats {
        std::size_t vertices = 0;
        std::size_t uvs = 0;
        std::size_t normals = 0;
        std::size_t indices = 0;
        int reallocations = 0;  // buffers that got new storage
    };

    GlMeshCache() = default;
    ~GlMeshCache();
    GlMeshCache(const GlMeshCache&) = delete;
    GlMeshCache& operator=(const GlMeshCache&) = delete;

    void BeginFrame();
    /// Brings the mesh's GPU copy up to date and binds its vertex array. Returns the index count to
    /// draw (GL_UNSIGNED_INT triangles), 0 when the mesh has nothing drawable.
    int Bind(const std::shared_ptr<Mesh>& mesh);
    /// Frees the buffers of meshes gone or idle; call after drawing.
    void EndFrame();

    const UploadStats& FrameUploads() const { return _stats; }
    std::size_t MeshCount() const { return _entries.size(); }

private:
    enum Channel { kPositions, kUVs, kNormals, kIndices, kChannels };

    /// Elements [begin, end) still to be written into a set; begin > end when nothing is.
    struct Pending {
        std::size_t begin = 0;
        std::size_t end = SIZE_MAX;  // a new set wants everything
        void Add(DirtyRange r);
        bool Empty() const { return begin >= end; }
    };
    struct BufferSet {
        unsigned vertexArray = 0;
        std::array<unsigned, kChannels> buffers{};
        std::array<std::size_t, kChannels> capacity{};  // elements
        std::array<Pending, kChannels> pending{};
        std::array<bool, 3> attributeEnabled{};  // positions, UVs, normals
    };
    struct Entry {
        std::weak_ptr<Mesh> mesh;
        std::array<BufferSet, kBufferSets> sets;
        int current = -1;  // set drawn from; -1 before the first upload
        int indexCount = 0;
        std::uint64_t lastUsedFrame = 0;
    };

    void Create(BufferSet& set);
    void Destroy(BufferSet& set);
    void Upload(Entry& entry, Mesh& mesh);
    void WriteChannel(BufferSet& set, Channel channel, const void* data, std::size_t count, std::size_t elementBytes);

    std::unordered_map<const Mesh*, Entry> _entries;
    std::uint64_t _frame = 0;
    UploadStats _stats;
};

}  // namespace engine
