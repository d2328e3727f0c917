/*
 * Collects sprites and meshes into one pair of CPU vertex and index lists, then uploads and draws
 * them with a single indexed call. The caller sets up a pass with Begin, asks CanJoin for each
 * object, calls Start when the answer is no, and then adds the object. Start and the caller's last
 * Flush are what send geometry to GL. While objects are added, two flags describe the batch as a
 * whole, `_needsMipmaps` and `_opaque`, and Flush turns them into its choice of sampler and
 * blending. Flush empties the lists but keeps program, texture and material, so an object that
 * matches them can still join afterwards.
 */
#include "engine/platform/gl/GlWorldBatch.hpp"

#include <GLES3/gl3.h>

#include <cstddef>

#include "engine/platform/gl/GlShaderLibrary.hpp"
#include "engine/platform/gl/GlSpriteAtlas.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Mesh.hpp"

namespace engine {

namespace {

Vec3 TransformPoint(const Mat4& m, Vec3 p) {
    return {m.At(0, 0) * p.x + m.At(0, 1) * p.y + m.At(0, 2) * p.z + m.At(0, 3),
            m.At(1, 0) * p.x + m.At(1, 1) * p.y + m.At(1, 2) * p.z + m.At(1, 3),
            m.At(2, 0) * p.x + m.At(2, 1) * p.y + m.At(2, 2) * p.z + m.At(2, 3)};
}

// Leaves out the translation column, since a direction has no position to move. The result is not
// renormalised, so it carries the scale of `m`.
Vec3 TransformVector(const Mat4& m, Vec3 v) {
    return {m.At(0, 0) * v.x + m.At(0, 1) * v.y + m.At(0, 2) * v.z,
            m.At(1, 0) * v.x + m.At(1, 1) * v.y + m.At(1, 2) * v.z,
            m.At(2, 0) * v.x + m.At(2, 1) * v.y + m.At(2, 2) * v.z};
}

}  // namespace

GlWorldBatch::GlWorldBatch() {
    // Room for the largest batches of a grown tree and a long root, so that a root growing longer
    // from frame to frame does not grow these lists.
    _vertices.reserve(kReservedVertices);
    // A sprite has 4 vertices and 6 indices, so 3/2 indices per vertex: 32768 vertices hold 8192
    // sprites, which need 49152 indices.
    _indices.reserve(kReservedVertices * 3 / 2);
    glGenBuffers(1, &_vertexBuffer);
    glGenBuffers(1, &_indexBuffer);
}

GlWorldBatch::~GlWorldBatch() {
    for (auto& [program, vertexArray] : _vertexArrays) glDeleteVertexArrays(1, &vertexArray);
    glDeleteBuffers(1, &_vertexBuffer);
    glDeleteBuffers(1, &_indexBuffer);
}

// Builds one vertex array per program on first use and keeps it by the program's address, because
// the optional attributes sit at locations that differ between programs.
unsigned GlWorldBatch::VertexArrayFor(const GlProgram& program) {
    if (auto it = _vertexArrays.find(&program); it != _vertexArrays.end()) return it->second;
    GLuint vertexArray = 0;
    glGenVertexArrays(1, &vertexArray);
    glBindVertexArray(vertexArray);
    // Each glVertexAttribPointer call records the buffer bound here, so this bind has to come
    // first.
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    // The index buffer binding is stored in the vertex array itself. Flush relies on that: it
    // never binds the index buffer, only the vertex array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
    const GLsizei stride = sizeof(Vertex);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, position)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, color)));
    for (GLuint a = 0; a < 4; ++a) glEnableVertexAttribArray(a);
    // The location is -1 when the linked program has no active attribute of that name, and the
    // attribute is then left out.
    if (const GLint imageUV = glGetAttribLocation(program.Id(), "aImageUV"); imageUV >= 0) {
        glVertexAttribPointer(static_cast<GLuint>(imageUV), 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(Vertex, imageUV)));
        glEnableVertexAttribArray(static_cast<GLuint>(imageUV));
    }
    const auto& properties = program.VertexProperties();
    for (std::size_t i = 0; i < properties.size() && i < kMaxVertexProperties; ++i) {
        if (properties[i].location < 0) continue;
        const auto location = static_cast<GLuint>(properties[i].location);
        // Property i lies i floats into the array, so property 2 is read 8 bytes after
        // `properties` begins.
        glVertexAttribPointer(location, 1, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(Vertex, properties) + i * sizeof(float)));
        glEnableVertexAttribArray(location);
    }
    // Unbound so that a later index buffer bind elsewhere does not change this vertex array.
    glBindVertexArray(0);
    _vertexArrays.emplace(&program, vertexArray);
    return vertexArray;
}

void GlWorldBatch::SetSamplers(unsigned mipmapped, unsigned fullSize) {
    _mipmappedSampler = mipmapped;
    _fullSizeSampler = fullSize;
}

// Anything still collected is dropped, not drawn. With `_program` null, the first object of a real
// program cannot join, which makes the caller go through Start.
void GlWorldBatch::Begin(const Mat4& viewProjection, Vec2 viewportSize, int* drawCalls) {
    _viewProjection = viewProjection;
    _viewportSize = viewportSize;
    _needsMipmaps = false;
    _opaque = true;
    _drawCalls = drawCalls;
    _program = nullptr;
    _texture = 0;
    _material = nullptr;
    _vertices.clear();
    _indices.clear();
}

bool GlWorldBatch::CanJoin(const GlProgram* program, unsigned texture, const Material* material) const {
    if (program != _program || texture != _texture) return false;
    // With a null on either side the two must both be null: sprites without a material join each
    // other, but never a batch that has one.
    if (!material || !_material) return material == _material;
    return program->SameUniformValues(*_material, *material);
}

// Flush must run before the fields change, because it draws the old batch with them. The material
// is kept as a pointer and read only at the next Flush, so it has to live until then.
void GlWorldBatch::Start(GlProgram* program, unsigned texture, const Material* material) {
    Flush();
    _program = program;
    _texture = texture;
    _material = material;
}

// Reads the property list of `_program`, so Start must have set one. Entries past the program's
// own list keep what the caller put there, which is zero in both callers.
void GlWorldBatch::ReadProperties(const Material& material, float (&properties)[kMaxVertexProperties]) const {
    const auto& wanted = _program->VertexProperties();
    for (std::size_t i = 0; i < wanted.size() && i < kMaxVertexProperties; ++i)
        properties[i] = material.GetFloat(wanted[i].propertyId);
}

bool GlWorldBatch::Minified(const Mat4& model, Vec2 imageSize) const {
    Vec2 pixels[3];
    // When the corners give no usable answer, the sprite counts as minified, so mipmaps stay on.
    if (!FacingCorners(_viewProjection, _viewportSize, model, pixels)) return true;
    if (!ReachesViewport(pixels, _viewportSize)) return false;  // drawn nowhere, samples nothing
    // Texel positions of the bottom-left, top-left and top-right corners, in the same order as the
    // first three corners in AddSprite.
    const Vec2 texels[3] = {{0, imageSize.y}, {0, 0}, {imageSize.x, 0}};
    // Written as a negated <= so that a NaN ratio also counts as minified.
    return !(TexelsPerPixel(pixels, texels) <= kMagnifiedTexelsPerPixel);
}

void GlWorldBatch::AddSprite(const Mat4& model, const ImageRegion& image, Color color, const Material* material) {
    const Vec2 uvMin = image.uvMin;
    const Vec2 uvMax = image.uvMax;
    const Vec2 imageSize{static_cast<float>(image.width), static_cast<float>(image.height)};
    // One minified sprite decides for the whole batch, so the projection is skipped once the flag
    // is set, or when there is no full-size sampler to choose.
    if (_fullSizeSampler && !_needsMipmaps && Minified(model, imageSize)) _needsMipmaps = true;
    // The negated test also makes a NaN alpha count as not opaque.
    if (!image.opaque || !(color.a >= 1.0f)) _opaque = false;
    const auto first = static_cast<std::uint32_t>(_vertices.size());
    const Vec3 corners[4] = {{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}};
    const Vec2 imageUVs[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
    Vertex vertex{{}, {}, {0, 0, -1}, color, {}, {}};
    if (material) ReadProperties(*material, vertex.properties);
    for (int i = 0; i < 4; ++i) {
        vertex.position = TransformPoint(model, corners[i]);
        vertex.imageUV = imageUVs[i];
        // Each corner takes the matching edge of the image's region: the bottom-left one, with
        // image UV (0, 1), gets (uvMin.x, uvMax.y).
        vertex.uv = {imageUVs[i].x > 0 ? uvMax.x : uvMin.x, imageUVs[i].y > 0 ? uvMax.y : uvMin.y};
        _vertices.push_back(vertex);
    }
    // Two triangles share the diagonal from corner 0 to corner 2. The second sprite of a batch has
    // `first` 4 and adds 4, 5, 6, 4, 6, 7.
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) _indices.push_back(first + i);
}

// UVs and normals may be missing altogether; otherwise each list needs an entry for every
// position, as they are read by the same index.
void GlWorldBatch::AddMesh(const Mesh& mesh, const Mat4& model, const Material& material) {
    _needsMipmaps = true;  // a mesh's UVs may go anywhere
    // Keeps blending on for every batch that holds a mesh.
    _opaque = false;
    const auto first = static_cast<std::uint32_t>(_vertices.size());
    const auto& positions = mesh.Vertices();
    const auto& uvs = mesh.UVs();
    const auto& normals = mesh.Normals();
    float properties[kMaxVertexProperties] = {};
    ReadProperties(material, properties);
    for (std::size_t v = 0; v < positions.size(); ++v) {
        const Vec2 uv = uvs.empty() ? Vec2{} : uvs[v];
        Vertex vertex{TransformPoint(model, positions[v]),
                      uv,
                      normals.empty() ? Vec3{} : TransformVector(model, normals[v]),
                      Color::White(),
                      uv,
                      {}};
        for (int i = 0; i < kMaxVertexProperties; ++i) vertex.properties[i] = properties[i];
        _vertices.push_back(vertex);
    }
    // Mesh indices count from the mesh's own first vertex, so index 5 of a mesh added after 8
    // vertices becomes 13.
    for (int index : mesh.Triangles()) _indices.push_back(first + static_cast<std::uint32_t>(index));
}

void GlWorldBatch::Flush() {
    if (_indices.empty() || !_program) {
        _vertices.clear();
        _indices.clear();
        _needsMipmaps = false;
        _opaque = true;
        return;
    }
    // Blending is expected to be on when Flush is entered: it is turned off only for this draw and
    // on again after it.
    const bool unblended = _opaque && _program->KeepsImageAlpha();
    if (unblended) glDisable(GL_BLEND);
    // Sampling mipmaps costs a software rasteriser dearly; an image drawn at its size or larger
    // reads only its full-size level anyway.
    const bool fullSize = _fullSizeSampler && !_needsMipmaps;
    if (fullSize) glBindSampler(0, _fullSizeSampler);
    glUseProgram(_program->Id());
    if (const int location = _program->Location(GlProgram::Builtin::ViewProjection); location >= 0)
        glUniformMatrix4fv(location, 1, GL_FALSE, _viewProjection.Data());
    _program->Apply(_material);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _texture);
    // On first use this call creates the array and leaves none bound, so the bind has to wrap it.
    // From here on the index buffer target means `_indexBuffer`.
    glBindVertexArray(VertexArrayFor(*_program));
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    // Specifying the whole store anew lets the driver hand out fresh memory instead of waiting for
    // an earlier draw that still reads the old one.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_vertices.size() * sizeof(Vertex)), _vertices.data(),
                 GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(_indices.size() * sizeof(std::uint32_t)),
                 _indices.data(), GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(_indices.size()), GL_UNSIGNED_INT, nullptr);
    if (_drawCalls) ++*_drawCalls;
    if (fullSize) glBindSampler(0, _mipmappedSampler);
    if (unblended) glEnable(GL_BLEND);
    glBindVertexArray(0);
    // clear() keeps the capacity, so the next batch fills the same memory.
    _vertices.clear();
    _indices.clear();
    _needsMipmaps = false;
    _opaque = true;
}

}  // namespace engine
