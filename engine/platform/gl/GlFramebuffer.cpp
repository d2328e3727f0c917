/*
 * Provides a colour target other than the window and copies pixels back to memory. The constructor
 * leaves framebuffer 0 bound, so Bind must come before any drawing meant for the target.
 * ReadPixels reads whichever framebuffer is bound when it is called, so for the offscreen picture
 * it has to run before BindWindow.
 */
#include "engine/platform/gl/GlFramebuffer.hpp"

#include <GLES3/gl3.h>

#include <algorithm>

namespace engine {

GlFramebuffer::GlFramebuffer(int width, int height) : _width(width), _height(height) {
    glGenRenderbuffers(1, &_color);
    glBindRenderbuffer(GL_RENDERBUFFER, _color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glGenFramebuffers(1, &_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _color);
    _complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

GlFramebuffer::~GlFramebuffer() {
    glDeleteFramebuffers(1, &_framebuffer);
    glDeleteRenderbuffers(1, &_color);
}

void GlFramebuffer::Bind() { glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer); }

void GlFramebuffer::BindWindow() { glBindFramebuffer(GL_FRAMEBUFFER, 0); }

std::vector<std::uint8_t> ReadPixels(int x, int y, int width, int height) {
    // An empty or negative rectangle gives an empty vector without a GL call.
    if (width <= 0 || height <= 0) return {};
    // Four bytes per pixel: a 3 by 2 rectangle has rows of 12 bytes, 24 in all.
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> pixels(row * static_cast<std::size_t>(height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL returns the bottom row first.
    for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(pixels.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(top)),
                         pixels.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(top + 1)),
                         pixels.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(bottom)));
    return pixels;
}

}  // namespace engine
