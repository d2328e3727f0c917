// Draws many world objects in one call: sprites of one texture page, or meshes of one program
// whose materials agree, with their vertices moved into world space on the CPU and streamed.
//
// A batch holds one program ("<program>_batched", see GlShaderLibrary), one texture and, for
// meshes, the material whose uniform values every mesh in it shares; the float properties the
// program reads per vertex come from each object's own material. Adding an object that cannot join
// draws what was collected first. A batch of opaque images with opaque tints, of a program that
// keeps its image's alpha, is drawn without blending: the same pixels, and a software rasteriser
// then neither reads what lies below nor keeps drawing what the batch hides. Vertex attributes: 0 position, 1 UV, 2
// normal (world space), 3 colour (straight alpha), `aImageUV` where the program declares it (a sprite's own 0..1 image
// coordinates; a mesh's UV), and a float per vertex property at the location its program gives it.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/render/RenderMath.hpp"

namespace engine {

class GlProgram;
class Material;
class Mesh;
struct ImageRegion;

class GlWorldBatch {
public:
    static constexpr int kMaxVertexProperties = 6;
    static constexpr std::size_t kReservedVertices = std::size_t{1} << 15;

    struct Vertex {
        Vec3 position;
        Vec2 uv;
        Vec3 normal;
        Color color;
        Vec2 imageUV;
        float properties[kMaxVertexProperties];
    };

    GlWorldBatch();
    ~GlWorldBatch();
    GlWorldBatch(const GlWorldBatch&) = delete;
    GlWorldBatch& operator=(const GlWorldBatch&) = delete;

    /// The samplers to draw with: `mipmapped` in general, `fullSize` (same wrapping, no mipmaps) for a
    /// batch whose images are all drawn at least as large as they are. Without them the batch binds
    /// none and draws with whatever is bound to unit 0.
    void SetSamplers(unsigned mipmapped, unsigned fullSize);
    /// Starts the world pass over a viewport of `viewportSize` pixels; `drawCalls` counts every draw made.
    void Begin(const Mat4& viewProjection, Vec2 viewportSize, int* drawCalls);
    /// Whether an object drawn with `program`, `texture` and `material` (null for sprites) can join
    /// the batch being collected.
    bool CanJoin(const GlProgram* program, unsigned texture, const Material* material) const;
    /// Draws what was collected and starts a batch of `program`, `texture` and `material`'s uniforms.
    void Start(GlProgram* program, unsigned texture, const Material* material);
    /// A quad of the unit square scaled by `model` (centred on its origin) showing `image` (its top
    /// left at the quad's top left), tinted; per-vertex properties from `material` when there is one.
    void AddSprite(const Mat4& model, const ImageRegion& image, Color color, const Material* material = nullptr);
    /// Every triangle of `mesh`, moved by `model`; per-vertex properties from `material`.
    void AddMesh(const Mesh& mesh, const Mat4& model, const Material& material);
    /// Draws what was collected. Call before drawing anything else.
    void Flush();

private:
    unsigned VertexArrayFor(const GlProgram& program);
    /// The values of the batch program's per-vertex properties in `material`.
    void ReadProperties(const Material& material, float (&properties)[kMaxVertexProperties]) const;
    /// Whether a sprite's image, its unit-square corners moved by `model`, is drawn on screen smaller
    /// than its size somewhere, or at a slant its corners cannot tell.
    bool Minified(const Mat4& model, Vec2 imageSize) const;

    std::vector<Vertex> _vertices;
    std::vector<std::uint32_t> _indices;
    std::unordered_map<const GlProgram*, unsigned> _vertexArrays;
    unsigned _vertexBuffer = 0;
    unsigned _indexBuffer = 0;
    GlProgram* _program = nullptr;
    unsigned _texture = 0;
    const Material* _material = nullptr;
    Mat4 _viewProjection;
    Vec2 _viewportSize;
    int* _drawCalls = nullptr;
    unsigned _mipmappedSampler = 0;
    unsigned _fullSizeSampler = 0;
    bool _needsMipmaps = false;  // some object of the batch is drawn smaller than its image
    bool _opaque = true;         // every object of the batch covers what is behind it entirely
};

}  // namespace engine
