/*
 * Replays a script by pushing synthetic events into SDL's queue, where the normal event loop picks
 * them up. PushDue takes the entries that have come due and translates each by type; positions go
 * from script canvas to viewport pixels to window fractions, and long text is split over several
 * events. A kill entry is the exception: it ends the process on the spot. UnknownKeys uses the
 * same name lookup as the key events, so a script can be checked before it is played.
 */
#include "engine/platform/sdl/SdlScriptPlayer.hpp"

#include <SDL2/SDL.h>

#include <signal.h>  // Required for: kill() of a scripted kill
#include <unistd.h>  // Required for: getpid()

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace engine {

namespace {

// Touch id of scripted pointer events (any id the hardware would not use).
constexpr SDL_TouchID kScriptTouch = 0x52570001;

/// SDL carries text in pieces of at most 31 bytes, cut between UTF-8 sequences.
void PushText(const std::string& text, Uint32 windowId) {
    std::size_t begin = 0;
    while (begin < text.size()) {
        // One byte of the buffer is kept for the terminating null. If the byte after the cut
        // continues a character, the cut moves back to that character's first byte: for text made
        // of 3-byte characters it goes from 31 to 30, ten whole characters.
        std::size_t end = std::min(text.size(), begin + SDL_TEXTINPUTEVENT_TEXT_SIZE - 1);
        while (end > begin && end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
        // Reached only when 30 or more continuation bytes follow in a row, which is not valid
        // UTF-8. Stopping here drops the rest of the text, where going on would loop forever on an
        // empty piece.
        if (end == begin) break;
        SDL_Event event;
        // The zeroed buffer also supplies the terminator, as memcpy copies only the text bytes.
        std::memset(&event, 0, sizeof(event));
        event.type = SDL_TEXTINPUT;
        event.text.windowID = windowId;
        std::memcpy(event.text.text, text.data() + begin, end - begin);
        SDL_PushEvent(&event);
        begin = end;
    }
}

Uint8 WindowEventId(ScriptWindowEvent event) {
    switch (event) {
        case ScriptWindowEvent::Minimized: return SDL_WINDOWEVENT_MINIMIZED;
        case ScriptWindowEvent::Hidden: return SDL_WINDOWEVENT_HIDDEN;
        case ScriptWindowEvent::FocusLost: return SDL_WINDOWEVENT_FOCUS_LOST;
        case ScriptWindowEvent::Restored: return SDL_WINDOWEVENT_RESTORED;
        case ScriptWindowEvent::Shown: return SDL_WINDOWEVENT_SHOWN;
        case ScriptWindowEvent::FocusGained: return SDL_WINDOWEVENT_FOCUS_GAINED;
    }
    // Reached only by a value outside the enumerators.
    return SDL_WINDOWEVENT_NONE;
}

}  // namespace

std::string SdlScriptPlayer::UnknownKeys() const {
    std::string unknown;
    // Names are not deduplicated: an unknown key with both a press and a release is listed twice.
    for (const ScriptEvent& e : _script.Events())
        if ((e.type == ScriptEventType::KeyDown || e.type == ScriptEventType::KeyUp) &&
            SDL_GetScancodeFromName(e.key.c_str()) == SDL_SCANCODE_UNKNOWN)
            unknown += (unknown.empty() ? "" : ", ") + e.key;
    return unknown;
}

void SdlScriptPlayer::PushDue(double time, std::uint32_t windowId, int drawableWidth, int drawableHeight,
                              const PixelRect& viewport) {
    const Vec2 canvas = _script.CanvasSize();
    for (const ScriptEvent& e : _script.TakeDue(time)) {
        SDL_Event event;
        // Fields not set below stay zero. For keys that includes the repeat flag, so a scripted
        // Escape counts as a fresh press and gives Back.
        std::memset(&event, 0, sizeof(event));
        switch (e.type) {
            case ScriptEventType::PointerDown:
            case ScriptEventType::PointerMove:
            case ScriptEventType::PointerUp: {
                // Dividing by the canvas size makes scripts independent of the window: x = 270 on
                // a canvas 1080 wide lands at pixel 135 of a viewport 540 wide.
                const Vec2 pixels{e.position.x / canvas.x * static_cast<float>(viewport.width),
                                  e.position.y / canvas.y * static_cast<float>(viewport.height)};
                const Vec2 f = ViewportToWindowFraction(pixels, drawableWidth, drawableHeight, viewport);
                event.type = e.type == ScriptEventType::PointerDown   ? SDL_FINGERDOWN
                             : e.type == ScriptEventType::PointerMove ? SDL_FINGERMOTION
                                                                      : SDL_FINGERUP;
                event.tfinger.touchId = kScriptTouch;
                // The id is the same for down, move and up, because SdlInput follows a pointer by
                // its finger id and would ignore a move or lift with another one.
                event.tfinger.fingerId = 0;
                event.tfinger.x = f.x;
                event.tfinger.y = f.y;
                event.tfinger.pressure = e.type == ScriptEventType::PointerUp ? 0.0f : 1.0f;
                event.tfinger.windowID = windowId;
                SDL_PushEvent(&event);
                break;
            }
            case ScriptEventType::KeyDown:
            case ScriptEventType::KeyUp: {
                event.type = e.type == ScriptEventType::KeyDown ? SDL_KEYDOWN : SDL_KEYUP;
                event.key.state = e.type == ScriptEventType::KeyDown ? SDL_PRESSED : SDL_RELEASED;
                event.key.windowID = windowId;
                // SdlInput decides by scancode. A name SDL does not know gives
                // SDL_SCANCODE_UNKNOWN; the event is still pushed but matches no key there.
                event.key.keysym.scancode = SDL_GetScancodeFromName(e.key.c_str());
                event.key.keysym.sym = SDL_GetKeyFromScancode(event.key.keysym.scancode);
                SDL_PushEvent(&event);
                break;
            }
            case ScriptEventType::Text: PushText(e.text, windowId); break;
            case ScriptEventType::Window:
                event.type = SDL_WINDOWEVENT;
                event.window.windowID = windowId;
                event.window.event = WindowEventId(e.window);
                SDL_PushEvent(&event);
                break;
            // SIGKILL cannot be caught, so no destructors or exit handlers run and unflushed stdio
            // buffers would be lost; the flush has to come first.
            case ScriptEventType::Kill:
                std::fflush(nullptr);  // what the game logged so far stays readable
                ::kill(::getpid(), SIGKILL);
                break;
        }
    }
}

}  // namespace engine
