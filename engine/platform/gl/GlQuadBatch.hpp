// Batches the 2D quads of the UI (images, shapes, glyphs, the on-screen joystick) into as few draw
// calls as possible: quads are collected until the image or the program changes, then drawn at
// once from a streamed buffer (fresh storage per draw, so nothing waits on the GPU).
// Positions are viewport pixels (origin bottom-left); the programs turn them into clip space.
// Vertex attributes: 0 position, 1 UV, 2 colour (straight alpha), 3 local position (pixels from
// the element's centre), 4 shape (half width, half height, corner radius, mode).
// While signing, the batch draws nothing: each quad goes into a picture signature with the program
// and texture it would be drawn with.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.hpp"

namespace engine {

class GlProgram;
class PictureSignature;

/// How the ui program fills a quad.
enum class QuadMode : std::uint8_t {
    Image = 0,        ///< the bound image (white for a plain rectangle)
    RoundedRect = 1,  ///< a rectangle with rounded corners, antialiased
    Ellipse = 2,      ///< the ellipse inside the quad, antialiased
    Glyph = 3,        ///< coverage from the glyph atlas (UV in atlas pixels)
};

struct QuadVertex {
    Vec2 position;
    Vec2 uv;
    Color color;
    Vec2 local;
    float halfWidth;
    float halfHeight;
    float radius;
    float mode;
};

class GlQuadBatch {
public:
    static constexpr int kMaxQuads = 4096;

    GlQuadBatch();
    ~GlQuadBatch();
    GlQuadBatch(const GlQuadBatch&) = delete;
    GlQuadBatch& operator=(const GlQuadBatch&) = delete;

    /// Starts a pass over a viewport of `size` pixels with the glyph atlas texture on unit 1;
    /// `drawCalls` counts every draw made.
    void Begin(Vec2 viewportSize, unsigned glyphTexture, int* drawCalls);
    /// The samplers for unit 0: `mipmapped` in general, `fullSize` (same wrapping, no mipmaps) for a
    /// draw whose images are all drawn at least as large as they are. Without them the batch binds
    /// none and draws with whatever is bound to unit 0.
    void SetSamplers(unsigned mipmapped, unsigned fullSize);
    /// `imagesOnly` draws in place of `program` what holds nothing but image quads (the same
    /// pixels; a software rasteriser runs every branch of the general program for every pixel).
    void SetImagesOnlyProgram(const GlProgram* program, GlProgram* imagesOnly);
    /// Uses `program` and `texture` (unit 0, `textureSize` texels; zero when unknown) from the next
    /// quad on; draws what was collected when either changes.
    void SetState(GlProgram* program, unsigned texture, Vec2 textureSize = {});
    /// Draws what was collected with the current state. Call before changing GL state by hand.
    void Flush();
    /// Adds a quad given by its corners in order bottom-left, top-left, top-right, bottom-right.
    void Add(const QuadVertex (&corners)[4]);
    void End();
    /// From now on (until End) the quads go into `signature` instead of the GPU.
    void SignInto(PictureSignature* signature) { _signature = signature; }
    /// The signature being written, or null while drawing.
    PictureSignature* Signature() const { return _signature; }

    GlProgram* Program() const { return _program; }

private:
    std::vector<QuadVertex> _vertices;
    unsigned _vertexArray = 0;
    unsigned _vertexBuffer = 0;
    unsigned _indexBuffer = 0;
    GlProgram* _program = nullptr;
    unsigned _texture = 0;
    Vec2 _textureSize;
    unsigned _glyphTexture = 0;
    unsigned _mipmappedSampler = 0;
    unsigned _fullSizeSampler = 0;
    bool _needsMipmaps = false;  // some image quad collected is drawn smaller than its texels
    const GlProgram* _general = nullptr;
    GlProgram* _imagesOnly = nullptr;
    bool _onlyImages = true;  // every quad collected is an image quad
    Vec2 _viewport;
    int* _drawCalls = nullptr;
    PictureSignature* _signature = nullptr;
};

}  // namespace engine
