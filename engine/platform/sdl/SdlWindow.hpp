// The SDL side of the game's window: SDL's video and controller subsystems for as long as an
// SdlVideo lives, and one resizable high-DPI window with an OpenGL ES 3.0 context.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

struct SDL_Window;

namespace engine {

/// SDL's video, events and game controllers, started with the hints the game relies on (touch and
/// mouse as one pointer, the Android back key as a key). Nested sessions share one SDL.
class SdlVideo {
public:
    /// Null, with the reason in `error`, when there is no display to show a window on.
    static std::unique_ptr<SdlVideo> Start(std::string& error);
    ~SdlVideo();
    SdlVideo(const SdlVideo&) = delete;
    SdlVideo& operator=(const SdlVideo&) = delete;

private:
    SdlVideo() = default;
};

class SdlWindow {
public:
    struct Options {
        std::string title;
        int width = 0;  ///< screen points
        int height = 0;
        bool hidden = false;  ///< tests draw into framebuffers of their own
    };

    /// A window with a current GLES 3.0 context; null, with the reason in `error`, when either
    /// cannot be made. Needs a live SdlVideo.
    static std::unique_ptr<SdlWindow> Create(const Options& options, std::string& error);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    /// The drawable's size in pixels (larger than the window's points on high-DPI screens).
    void DrawableSize(int& width, int& height) const;
    /// Asks for vsync; false when the driver cannot.
    bool SetVsync(bool on);
    void Swap();
    /// Makes this window's context the current one again (after another window had it).
    void MakeCurrent();
    std::uint32_t Id() const;
    SDL_Window* Handle() const { return _window; }
    /// "OpenGL ES 3.2 Mesa 22.3.6 (llvmpipe ...)"
    std::string Description() const;

private:
    SdlWindow() = default;

    SDL_Window* _window = nullptr;
    void* _context = nullptr;
};

}  // namespace engine
