/*
 * Keeps GPU buffers in step with meshes that change on the CPU and hands them out as bound vertex
 * arrays. Bind finds or makes the entry of a mesh, uploads if needed and leaves the array bound
 * for the caller's draw call. An upload moves on to the next buffer set and notes the changed
 * ranges in all sets, so those that sit out this turn catch up on theirs. BeginFrame, the Bind
 * calls and EndFrame belong in that order, since the frame counter decides which entries are idle.
 */
#include "engine/platform/gl/GlMeshCache.hpp"

#include <GLES3/gl3.h>

#include <algorithm>

namespace engine {

// Keeps one enclosing range: [2, 5) plus [10, 12) becomes [2, 12), and the elements between are
// sent again too. The empty case is separate because the {0, 0} left by a write would otherwise
// pull begin down to 0.
void GlMeshCache::Pending::Add(DirtyRange r) {
    if (r.Empty()) return;
    if (Empty()) {
        begin = r.begin;
        end = r.end;
    } else {
        begin = std::min(begin, r.begin);
        end = std::max(end, r.end);
    }
}

GlMeshCache::~GlMeshCache() {
    for (auto& [mesh, entry] : _entries)
        for (BufferSet& set : entry.sets) Destroy(set);
}

void GlMeshCache::Create(BufferSet& set) {
    glGenVertexArrays(1, &set.vertexArray);
    glGenBuffers(kChannels, set.buffers.data());
    glBindVertexArray(set.vertexArray);
    // The index buffer binding is part of the vertex array's state, so it is recorded while that
    // array is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, set.buffers[kIndices]);
    glBindVertexArray(0);
}

void GlMeshCache::Destroy(BufferSet& set) {
    if (!set.vertexArray) return;
    glDeleteVertexArrays(1, &set.vertexArray);
    glDeleteBuffers(kChannels, set.buffers.data());
    // The reset restores the full pending range and a zero name, so a second call does nothing.
    set = BufferSet{};
}

void GlMeshCache::BeginFrame() {
    ++_frame;
    _stats = {};
}

void GlMeshCache::WriteChannel(BufferSet& set, Channel channel, const void* data, std::size_t count,
                               std::size_t elementBytes) {
    // Binding the index target alters the bound vertex array, so the caller must have bound this
    // set's array first.
    const GLenum target = channel == kIndices ? GL_ELEMENT_ARRAY_BUFFER : GL_ARRAY_BUFFER;
    glBindBuffer(target, set.buffers[channel]);
    Pending& pending = set.pending[channel];
    std::size_t written = 0;
    if (count > set.capacity[channel]) {
        // From a capacity of 100, a count of 101 allocates 200 elements and a count of 350
        // allocates 350. The new storage starts without the old contents, so all elements are
        // written.
        const std::size_t capacity = std::max<std::size_t>(count, set.capacity[channel] * 2);
        glBufferData(target, static_cast<GLsizeiptr>(capacity * elementBytes), nullptr, GL_DYNAMIC_DRAW);
        if (count > 0) glBufferSubData(target, 0, static_cast<GLsizeiptr>(count * elementBytes), data);
        set.capacity[channel] = capacity;
        written = count;
        ++_stats.reallocations;
    } else if (!pending.Empty()) {
        // A range may reach past the end of a mesh that has shrunk since: at 60 elements, [40,
        // 100) becomes [40, 60).
        const std::size_t begin = std::min(pending.begin, count);
        const std::size_t end = std::min(pending.end, count);
        if (end > begin)
            glBufferSubData(target, static_cast<GLintptr>(begin * elementBytes),
                            static_cast<GLsizeiptr>((end - begin) * elementBytes),
                            static_cast<const unsigned char*>(data) + begin * elementBytes);
        written = end > begin ? end - begin : 0;
    }
    pending = Pending{0, 0};
    switch (channel) {
        case kPositions: _stats.vertices += written; break;
        case kUVs: _stats.uvs += written; break;
        case kNormals: _stats.normals += written; break;
        case kIndices: _stats.indices += written; break;
        case kChannels: break;
    }
}

void GlMeshCache::Upload(Entry& entry, Mesh& mesh) {
    entry.current = (entry.current + 1) % kBufferSets;
    BufferSet& set = entry.sets[static_cast<std::size_t>(entry.current)];
    if (!set.vertexArray) Create(set);

    const DirtyRange dirty[kChannels] = {mesh.VerticesDirty(), mesh.UVsDirty(), mesh.NormalsDirty(),
                                         mesh.TrianglesDirty()};
    // The set about to be written takes the ranges too; WriteChannel clears only that set's.
    for (BufferSet& other : entry.sets)
        for (int c = 0; c < kChannels; ++c) other.pending[static_cast<std::size_t>(c)].Add(dirty[c]);

    glBindVertexArray(set.vertexArray);
    WriteChannel(set, kPositions, mesh.Vertices().data(), mesh.Vertices().size(), sizeof(Vec3));
    WriteChannel(set, kUVs, mesh.UVs().data(), mesh.UVs().size(), sizeof(Vec2));
    WriteChannel(set, kNormals, mesh.Normals().data(), mesh.Normals().size(), sizeof(Vec3));
    WriteChannel(set, kIndices, mesh.Triangles().data(), mesh.Triangles().size(), sizeof(int));

    // Channels the mesh lacks read constants: UV (0, 0), normal (0, 0, 0).
    const bool present[3] = {true, !mesh.UVs().empty(), !mesh.Normals().empty()};
    const int sizes[3] = {3, 2, 3};
    for (int a = 0; a < 3; ++a) {
        // A pointer set once stays valid, because new storage keeps the buffer's name.
        if (present[a] == set.attributeEnabled[static_cast<std::size_t>(a)] && present[a]) continue;
        if (present[a]) {
            glBindBuffer(GL_ARRAY_BUFFER, set.buffers[static_cast<std::size_t>(a)]);
            glVertexAttribPointer(static_cast<GLuint>(a), sizes[a], GL_FLOAT, GL_FALSE, 0, nullptr);
            glEnableVertexAttribArray(static_cast<GLuint>(a));
        } else {
            glDisableVertexAttribArray(static_cast<GLuint>(a));
        }
        set.attributeEnabled[static_cast<std::size_t>(a)] = present[a];
    }
    entry.indexCount = static_cast<int>(mesh.Triangles().size());
    mesh.MarkUploaded();
}

int GlMeshCache::Bind(const std::shared_ptr<Mesh>& mesh) {
    if (!mesh || !mesh->IsDrawable() || mesh->Triangles().empty()) return 0;
    Entry& entry = _entries[mesh.get()];
    const auto held = entry.mesh.lock();
    if (held != mesh) {
        // A new mesh, or a new one at the address of a mesh that is gone: start from scratch.
        for (BufferSet& set : entry.sets) Destroy(set);
        entry = Entry{};
        entry.mesh = mesh;
    }
    entry.lastUsedFrame = _frame;
    // A fresh entry has current at -1, which forces a first upload whatever the mesh reports.
    if (entry.current < 0 || mesh->NeedsUpload()) Upload(entry, *mesh);
    glBindVertexArray(entry.sets[static_cast<std::size_t>(entry.current)].vertexArray);
    // Attributes the VAO leaves disabled read these constants.
    glVertexAttrib2f(1, 0.0f, 0.0f);
    glVertexAttrib3f(2, 0.0f, 0.0f, 0.0f);
    return entry.indexCount;
}

void GlMeshCache::EndFrame() {
    glBindVertexArray(0);
    for (auto it = _entries.begin(); it != _entries.end();) {
        Entry& entry = it->second;
        // A mesh last drawn in frame 10 survives EndFrame of frame 13 and is freed in frame 14.
        if (entry.mesh.expired() || _frame - entry.lastUsedFrame > kIdleFrames) {
            for (BufferSet& set : entry.sets) Destroy(set);
            it = _entries.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
