// Timed player input for `rootward play --script FILE`, replayed into the real window.
//
//   { "canvas": [1080, 1920],
//     "events": [ { "time": 1.0, "type": "pointerDown", "position": [540, 400] },
//                 { "time": 1.5, "type": "pointerMove", "position": [700, 380] },
//                 { "time": 2.0, "type": "pointerUp",   "position": [700, 380] },
//                 { "time": 3.0, "type": "keyDown", "key": "Left" },
//                 { "time": 3.5, "type": "keyUp",   "key": "Left" },
//                 { "time": 4.0, "type": "text", "text": "25" },
//                 { "time": 5.0, "type": "window", "event": "minimized" },
//                 { "time": 9.0, "type": "kill" } ] }
//
// "time" is seconds of the game's real clock since its first frame. Positions are in a canvas of
// "canvas" units (optional, 1080 × 1920 when left out) laid over the game area, x right, y up, origin
// at the bottom-left: the units of the game's UI layouts. Key names are the keyboard's key names
// ("Left", "A", "Escape", "Return", "AC Back"). A window event is one the system sends the window:
// "minimized", "hidden", "focusLost", "restored", "shown" or "focusGained". "kill" ends the process
// on the spot (SIGKILL), as a phone's system may end an app it has put away. Events of equal time
// keep their file order.
#pragma once

#include <cstddef>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.hpp"

namespace engine {

enum class ScriptEventType { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp, Text, Window, Kill };

/// The window events a script can send.
enum class ScriptWindowEvent { Minimized, Hidden, FocusLost, Restored, Shown, FocusGained };

struct ScriptEvent {
    double time = 0.0;
    ScriptEventType type = ScriptEventType::PointerDown;
    Vec2 position;                                            ///< pointer events, script canvas units
    std::string key;                                          ///< key events
    std::string text;                                         ///< text events, UTF-8
    ScriptWindowEvent window = ScriptWindowEvent::Minimized;  ///< window events
};

/// A script that cannot be used: the message names the file and the event.
class InputScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class InputScript {
public:
    static constexpr std::size_t kMaxFileBytes = 4u << 20;
    static constexpr std::size_t kMaxEvents = 100000;
    static constexpr std::size_t kMaxStringBytes = 256;

    InputScript() = default;
    /// Reads a script file; InputScriptError when it is missing, too large or malformed.
    static InputScript Load(const std::filesystem::path& file);
    /// Parses script text; `name` is used in error messages.
    static InputScript Parse(std::string_view json, const std::string& name);

    /// The coordinate frame of the positions, canvas units.
    Vec2 CanvasSize() const { return _canvas; }
    /// Every event, by time.
    const std::vector<ScriptEvent>& Events() const { return _events; }
    /// The events due at `time` (time <= `time`) that were not handed out yet, in order.
    std::span<const ScriptEvent> TakeDue(double time);
    bool Finished() const { return _next >= _events.size(); }

private:
    Vec2 _canvas{1080.0f, 1920.0f};
    std::vector<ScriptEvent> _events;
    std::size_t _next = 0;
};

}  // namespace engine
