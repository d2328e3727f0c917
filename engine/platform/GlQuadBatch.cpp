/*
 * Collects textured quads in memory and draws them with as few GL calls as the order allows. A
 * pass runs Begin, then SetState and Add in turn, and ends with Flush. SetState and Add also flush
 * by themselves, when the program or texture changes or the buffer is full, so quads reach the
 * screen in the order they were added.
 */
#include "engine/platform/GlQuadBatch.hpp"

#include <GLES3/gl3.h>

#include <cstddef>

#include "engine/platform/GlShaderLibrary.hpp"

namespace engine {

GlQuadBatch::GlQuadBatch() {
    _vertices.reserve(static_cast<std::size_t>(kMaxQuads) * 4);
    std::vector<unsigned short> indices;
    indices.reserve(static_cast<std::size_t>(kMaxQuads) * 6);
    for (int q = 0; q < kMaxQuads; ++q) {
        // Quad 2 owns vertices 8..11 and gets triangles 8, 9, 10 and 8, 10, 11, so corners must go
        // round the outline. Sixteen-bit indices end at 65535, which limits kMaxQuads to 16384.
        const auto v = static_cast<unsigned short>(q * 4);
        const unsigned short quad[6] = {v, static_cast<unsigned short>(v + 1), static_cast<unsigned short>(v + 2),
                                        v, static_cast<unsigned short>(v + 2), static_cast<unsigned short>(v + 3)};
        indices.insert(indices.end(), quad, quad + 6);
    }
    glGenVertexArrays(1, &_vertexArray);
    glGenBuffers(1, &_vertexBuffer);
    glGenBuffers(1, &_indexBuffer);
    glBindVertexArray(_vertexArray);
    // The vertex array remembers this binding, so it must be bound first; Flush then binds only
    // the array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(unsigned short)),
                 indices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    const GLsizei stride = sizeof(QuadVertex);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(QuadVertex, position)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(QuadVertex, uv)));
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(QuadVertex, color)));
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(QuadVertex, local)));
    // Reads four floats in a row from halfWidth on, so the three that follow it in QuadVertex must
    // stay adjacent.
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
    // With no program set, the first SetState of the pass takes effect even if it repeats the last
    // pass's state.
    _program = nullptr;
    _texture = 0;
    _vertices.clear();
}

void GlQuadBatch::SetState(GlProgram* program, unsigned texture) {
    if (program == _program && texture == _texture) return;
    // Queued quads belong to the old state and must be drawn before it is replaced.
    Flush();
    _program = program;
    _texture = texture;
}

void GlQuadBatch::Add(const QuadVertex (&corners)[4]) {
    if (_vertices.size() + 4 > static_cast<std::size_t>(kMaxQuads) * 4) Flush();
    _vertices.insert(_vertices.end(), corners, corners + 4);
}

void GlQuadBatch::Flush() {
    if (_vertices.empty() || !_program) {
        _vertices.clear();
        return;
    }
    glUseProgram(_program->Id());
    // Viewport pixels to clip space: the pass's projection rides in uViewProjection.
    if (const int location = _program->Location(GlProgram::Builtin::ViewProjection); location >= 0) {
        // For a viewport 800 wide, sx is 0.0025: x = 0 lands on -1 and x = 800 on 1. The matrix is
        // column by column, so the -1 offsets sit in its last four values.
        const float sx = 2.0f / _viewport.x;
        const float sy = 2.0f / _viewport.y;
        const float m[16] = {sx, 0, 0, 0, 0, sy, 0, 0, 0, 0, 1, 0, -1, -1, 0, 1};
        glUniformMatrix4fv(location, 1, GL_FALSE, m);
    }
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, _glyphTexture);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _texture);
    glBindVertexArray(_vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_vertices.size() * sizeof(QuadVertex)), _vertices.data(),
                 GL_STREAM_DRAW);
    // Three quads are 12 vertices and so 18 indices, taken from the start of the fixed index
    // buffer.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(_vertices.size() / 4 * 6), GL_UNSIGNED_SHORT, nullptr);
    if (_drawCalls) ++*_drawCalls;
    glBindVertexArray(0);
    _vertices.clear();
}

}  // namespace engine
