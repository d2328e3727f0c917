// An offscreen colour target (RGBA8) to draw into and read back: tests and screenshots of a
// known size. Needs the GL context that was current at construction.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class GlFramebuffer {
public:
    GlFramebuffer(int width, int height);
    ~GlFramebuffer();
    GlFramebuffer(const GlFramebuffer&) = delete;
    GlFramebuffer& operator=(const GlFramebuffer&) = delete;

    /// Draws go here from now on.
    void Bind();
    /// Back to the window's own framebuffer.
    static void BindWindow();

    int Width() const { return _width; }
    int Height() const { return _height; }
    /// True when the driver accepted the target.
    bool IsComplete() const { return _complete; }

private:
    unsigned _framebuffer = 0;
    unsigned _color = 0;
    int _width;
    int _height;
    bool _complete = false;
};

/// The RGBA pixels of a rectangle of the bound framebuffer, top row first.
std::vector<std::uint8_t> ReadPixels(int x, int y, int width, int height);

}  // namespace engine
