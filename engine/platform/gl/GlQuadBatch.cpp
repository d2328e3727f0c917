/*
 * Collects quads that share a program and a texture and draws them with one indexed call. SetState
 * flushes when either changes, Add flushes when the batch is full, and End draws the rest. Begin
 * resets the collected state of a pass, while the samplers and the images-only program carry over
 * to the next. Blending and the GL viewport are left to the caller. With SignInto called after
 * Begin, the same calls feed a signature instead.
 */
#include "engine/platform/gl/GlQuadBatch.hpp"

#include <GLES3/gl3.h>

#include <cstddef>

#include "engine/platform/gl/GlShaderLibrary.hpp"
#include "engine/render/PictureSignature.hpp"
#include "engine/render/RenderMath.hpp"

namespace engine {

GlQuadBatch::GlQuadBatch() {
    _vertices.reserve(static_cast<std::size_t>(kMaxQuads) * 4);
    std::vector<unsigned short> indices;
    indices.reserve(static_cast<std::size_t>(kMaxQuads) * 6);
    // Quad 1 owns vertices 4 to 7 and gets the triangles 4, 5, 6 and 4, 6, 7. The last vertex is
    // 4096 * 4 - 1 = 16383, which fits 16 bits; a larger kMaxQuads must keep it so.
    for (int q = 0; q < kMaxQuads; ++q) {
        const auto v = static_cast<unsigned short>(q * 4);
        const unsigned short quad[6] = {v, static_cast<unsigned short>(v + 1), static_cast<unsigned short>(v + 2),
                                        v, static_cast<unsigned short>(v + 2), static_cast<unsigned short>(v + 3)};
        indices.insert(indices.end(), quad, quad + 6);
    }
    glGenVertexArrays(1, &_vertexArray);
    glGenBuffers(1, &_vertexBuffer);
    glGenBuffers(1, &_indexBuffer);
    glBindVertexArray(_vertexArray);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(unsigned short)),
                 indices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    const GLsizei stride = sizeof(QuadVertex);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(QuadVertex, position)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(QuadVertex, uv)));
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(QuadVertex, color)));
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(QuadVertex, local)));
    // Reads halfWidth, halfHeight, radius and mode as one vec4, so these members must stay
    // adjacent and in this order.
    glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(QuadVertex, halfWidth)));
    for (GLuint a = 0; a < 5; ++a) glEnableVertexAttribArray(a);
    glBindVertexArray(0);
}

GlQuadBatch::~GlQuadBatch() {
    glDeleteVertexArrays(1, &_vertexArray);
    glDeleteBuffers(1, &_vertexBuffer);
    glDeleteBuffers(1, &_indexBuffer);
}

void GlQuadBatch::Begin(Vec2 viewportSize, unsigned glyphTexture, int* drawCalls) {
    _viewport = viewportSize;
    _glyphTexture = glyphTexture;
    _drawCalls = drawCalls;
    // No real program equals null, so the first SetState of a pass takes hold. Quads drawn without
    // any program are dropped by Flush.
    _program = nullptr;
    _texture = 0;
    _textureSize = {};
    _needsMipmaps = false;
    _onlyImages = true;
    _signature = nullptr;
    _vertices.clear();
}

void GlQuadBatch::SetSamplers(unsigned mipmapped, unsigned fullSize) {
    _mipmappedSampler = mipmapped;
    _fullSizeSampler = fullSize;
}

void GlQuadBatch::SetImagesOnlyProgram(const GlProgram* program, GlProgram* imagesOnly) {
    _general = program;
    _imagesOnly = imagesOnly;
}

void GlQuadBatch::SetState(GlProgram* program, unsigned texture, Vec2 textureSize) {
    if (program == _program && texture == _texture) return;
    // The collected quads belong to the old state, so they are drawn before it is replaced.
    Flush();
    _program = program;
    _texture = texture;
    _textureSize = textureSize;
}

void GlQuadBatch::Add(const QuadVertex (&corners)[4]) {
    if (_signature) {
        _signature->Add(_program);
        _signature->Add(_texture);
        _signature->Add(corners);
        // Equal quads still look different from frame to frame when their program reads the time.
        if (_program && _program->Location(GlProgram::Builtin::Time) >= 0) _signature->MarkTimeAnimated();
        return;
    }
    // With 4096 quads collected, the next one first draws those and then starts a new batch under
    // the same state.
    if (_vertices.size() + 4 > static_cast<std::size_t>(kMaxQuads) * 4) Flush();
    // The first corner speaks for the quad, so all four must carry the same mode.
    const bool image = corners[0].mode == static_cast<float>(QuadMode::Image);
    if (!image) _onlyImages = false;
    // Shapes and glyphs read nothing from unit 0; an image quad drawn smaller than its texels wants mipmaps.
    if (_fullSizeSampler && !_needsMipmaps && image) {
        // Three corners fix the mapping from texels to pixels. One quad that needs mipmaps decides
        // for the whole batch, so the test is skipped after it until the next flush.
        const Vec2 pixels[3] = {corners[0].position, corners[1].position, corners[2].position};
        const Vec2 texels[3] = {{corners[0].uv.x * _textureSize.x, corners[0].uv.y * _textureSize.y},
                                {corners[1].uv.x * _textureSize.x, corners[1].uv.y * _textureSize.y},
                                {corners[2].uv.x * _textureSize.x, corners[2].uv.y * _textureSize.y}};
        // Quads outside the viewport do not count, and an unknown texture size counts as needing
        // mipmaps.
        _needsMipmaps =
            ReachesViewport(pixels, _viewport) && !(_textureSize.x > 0.0f && _textureSize.y > 0.0f &&
                                                    TexelsPerPixel(pixels, texels) <= kMagnifiedTexelsPerPixel);
    }
    _vertices.insert(_vertices.end(), corners, corners + 4);
}

void GlQuadBatch::Flush() {
    if (_vertices.empty() || !_program || _signature) {
        _vertices.clear();
        _needsMipmaps = false;
        _onlyImages = true;
        return;
    }
    // The swap holds for this draw only: _program stays as it is, so SetState still compares
    // against what its caller passed.
    GlProgram* program = _imagesOnly && _onlyImages && _program == _general ? _imagesOnly : _program;
    glUseProgram(program->Id());
    // Viewport pixels to clip space: the pass's projection rides in uViewProjection.
    if (const int location = program->Location(GlProgram::Builtin::ViewProjection); location >= 0) {
        // In a viewport 800 pixels wide sx is 0.0025, so x = 600 lands at 600 * 0.0025 - 1 = 0.5.
        // The matrix is column-major, which puts the translation of -1, -1 in the last row as
        // written.
        const float sx = 2.0f / _viewport.x;
        const float sy = 2.0f / _viewport.y;
        const float m[16] = {sx, 0, 0, 0, 0, sy, 0, 0, 0, 0, 1, 0, -1, -1, 0, 1};
        glUniformMatrix4fv(location, 1, GL_FALSE, m);
    }
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, _glyphTexture);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _texture);
    // Sampling mipmaps costs a software rasteriser dearly; images drawn at their size or larger
    // read only their full-size level anyway.
    const bool fullSize = _fullSizeSampler && !_needsMipmaps;
    if (fullSize) glBindSampler(0, _fullSizeSampler);
    glBindVertexArray(_vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_vertices.size() * sizeof(QuadVertex)), _vertices.data(),
                 GL_STREAM_DRAW);
    // Six indices for every four vertices: 10 quads hold 40 vertices and draw 60 indices.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(_vertices.size() / 4 * 6), GL_UNSIGNED_SHORT, nullptr);
    if (_drawCalls) ++*_drawCalls;
    // A later draw that needs mipmaps binds no sampler itself, so the mipmapped one is put back
    // here.
    if (fullSize) glBindSampler(0, _mipmappedSampler);
    glBindVertexArray(0);
    _vertices.clear();
    _needsMipmaps = false;
    _onlyImages = true;
}

void GlQuadBatch::End() {
    Flush();
    _signature = nullptr;
}

}  // namespace engine
