/*
 * Brings up SDL and opens the game's window with its OpenGL ES context, each behind a factory that
 * returns null and fills an error text on failure. SdlVideo::Start comes first, and its object
 * must outlive the windows, since its destructor releases the subsystems they use.
 * SdlWindow::Create sets the context attributes, then makes the window, then the context, and the
 * destructor undoes these in reverse. The remaining methods are thin calls on the two stored
 * handles.
 */
#include "engine/platform/sdl/SdlWindow.hpp"

#include <GLES3/gl3.h>
#include <SDL2/SDL.h>

#include <cstdlib>

namespace engine {

namespace {
// Init and quit use this same mask. SDL counts the users of each subsystem, so the two must stay
// matched for nested sessions to work.
constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER;
}

std::unique_ptr<SdlVideo> SdlVideo::Start(std::string& error) {
    // The mouse also produces finger events: one pointer path for desktop and phone. Touches still
    // produce synthetic mouse events too, which the input handling ignores.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "1");
    // The back button then arrives as a key event with SDL_SCANCODE_AC_BACK, which SdlInput turns
    // into Back, and does not close the activity.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    // Buttons are reported by position and not by printed label, so a given button sits in the
    // same place on pads with swapped lettering.
    SDL_SetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0");
    if (SDL_InitSubSystem(kSubsystems) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    // With no display SDL falls back to drivers that show nothing; a player would get an invisible
    // game. Those run only when asked for by name (tests, CI screenshots).
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    const bool invisible = driver && (SDL_strcasecmp(driver, "offscreen") == 0 || SDL_strcasecmp(driver, "dummy") == 0);
    // The variable has to equal the driver's name, ignoring case. With it unset and "offscreen"
    // chosen by SDL, the start fails; with it set to "offscreen", the start goes on.
    if (invisible && !(asked && SDL_strcasecmp(asked, driver) == 0)) {
        error = std::string("only SDL's ") + driver + " video driver is available, which shows nothing";
        // No SdlVideo exists yet whose destructor would do this. The message above has already
        // copied the driver's name, which belongs to SDL.
        SDL_QuitSubSystem(kSubsystems);
        return nullptr;
    }
    // The constructor is private, so std::make_unique cannot reach it.
    return std::unique_ptr<SdlVideo>(new SdlVideo());
}

SdlVideo::~SdlVideo() { SDL_QuitSubSystem(kSubsystems); }

std::unique_ptr<SdlWindow> SdlWindow::Create(const Options& options, std::string& error) {
    // SDL reads these attributes when it creates the window and context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    // The object exists before its handles, so the early returns below clean up through the
    // destructor: if the context fails, the window already made is destroyed. The error text is
    // taken before that happens.
    auto window = std::unique_ptr<SdlWindow>(new SdlWindow());
    window->_window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       options.width, options.height, flags);
    if (!window->_window) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    window->_context = SDL_GL_CreateContext(window->_window);
    if (!window->_context) {
        error = std::string("cannot make an OpenGL ES 3.0 context: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GL_MakeCurrent(window->_window, static_cast<SDL_GLContext>(window->_context));
    return window;
}

SdlWindow::~SdlWindow() {
    // The context goes before the window it was made for. Either handle may be null after a failed
    // Create.
    if (_context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(_context));
    if (_window) SDL_DestroyWindow(_window);
}

void SdlWindow::DrawableSize(int& width, int& height) const { SDL_GL_GetDrawableSize(_window, &width, &height); }

// The swap interval belongs to the current context, so this window's context must be current when
// it is called.
bool SdlWindow::SetVsync(bool on) { return SDL_GL_SetSwapInterval(on ? 1 : 0) == 0; }

void SdlWindow::Swap() { SDL_GL_SwapWindow(_window); }

void SdlWindow::MakeCurrent() { SDL_GL_MakeCurrent(_window, static_cast<SDL_GLContext>(_context)); }

std::uint32_t SdlWindow::Id() const { return SDL_GetWindowID(_window); }

std::string SdlWindow::Description() const {
    // Both queries need a current context. glGetString gives null without one, and a question mark
    // then takes the place of the text.
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return std::string(version ? version : "?") + " (" + (renderer ? renderer : "?") + ")";
}

}  // namespace engine
