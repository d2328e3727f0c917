/*
 * Turns JSON text into a checked, time-ordered list of input events and hands them out as a clock
 * passes them. Load tests the size on disk and reads the bytes, Parse validates the tree and
 * builds the script, and TakeDue walks a cursor over the sorted events. Bad input leaves the
 * helpers as an InputScriptError thrown by Fail, so a caller gets a complete script or none. Each
 * helper is given a path such as "events[3].time", which puts the offending value into the
 * message.
 */
#include "engine/input/InputScript.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace engine {

namespace {

using Json = nlohmann::json;

// One row per accepted "type" string. ParseEvent searches from the front and compares whole,
// case-sensitive strings, so a new event type needs a row here and a case in that function's
// switch.
struct TypeName {
    const char* name;
    ScriptEventType type;
};
constexpr TypeName kTypes[] = {{"pointerDown", ScriptEventType::PointerDown},
                               {"pointerMove", ScriptEventType::PointerMove},
                               {"pointerUp", ScriptEventType::PointerUp},
                               {"keyDown", ScriptEventType::KeyDown},
                               {"keyUp", ScriptEventType::KeyUp},
                               {"text", ScriptEventType::Text},
                               {"window", ScriptEventType::Window},
                               {"kill", ScriptEventType::Kill}};

struct WindowEventName {
    const char* name;
    ScriptWindowEvent event;
};
constexpr WindowEventName kWindowEvents[] = {
    {"minimized", ScriptWindowEvent::Minimized}, {"hidden", ScriptWindowEvent::Hidden},
    {"focusLost", ScriptWindowEvent::FocusLost}, {"restored", ScriptWindowEvent::Restored},
    {"shown", ScriptWindowEvent::Shown},         {"focusGained", ScriptWindowEvent::FocusGained}};

// Being [[noreturn]], it lets callers carry on after a failed check without a return of their own.
// An empty `where` drops out of the message: "script a.json: file too large" against "script
// a.json: events[2].time: missing".
[[noreturn]] void Fail(const std::string& name, const std::string& where, const std::string& message) {
    throw InputScriptError("script " + name + ": " + (where.empty() ? "" : where + ": ") + message);
}

float FiniteNumber(const Json& j, const std::string& name, const std::string& where) {
    if (!j.is_number()) Fail(name, where, "expected a number");
    const double v = j.get<double>();
    // The range is tested on the double, before narrowing to float. 1e7 itself passes, 1.5e7 is
    // refused.
    if (!std::isfinite(v) || std::fabs(v) > 1e7) Fail(name, where, "number out of range");
    return static_cast<float>(v);
}

Vec2 Pair(const Json& j, const std::string& name, const std::string& where) {
    if (!j.is_array() || j.size() != 2) Fail(name, where, "expected [x, y]");
    return {FiniteNumber(j[0], name, where), FiniteNumber(j[1], name, where)};
}

std::string BoundedString(const Json& j, const std::string& name, const std::string& where) {
    if (!j.is_string()) Fail(name, where, "expected a string");
    std::string s = j.get<std::string>();
    // The limit counts bytes, not characters, so text outside ASCII reaches it with fewer
    // characters.
    if (s.empty() || s.size() > InputScript::kMaxStringBytes) Fail(name, where, "empty or too long");
    return s;
}

ScriptEvent ParseEvent(const Json& node, const std::string& name, const std::string& where) {
    if (!node.is_object()) Fail(name, where, "expected an object");
    for (auto it = node.begin(); it != node.end(); ++it) {
        const std::string& k = it.key();
        // A misspelt field is an error instead of being silently skipped. The list is shared by
        // all event types, so "key" on a pointerMove event passes here and is then not read.
        if (k != "time" && k != "type" && k != "position" && k != "key" && k != "text" && k != "event")
            Fail(name, where + "." + k, "unknown field");
    }
    ScriptEvent e;
    if (!node.contains("time")) Fail(name, where + ".time", "missing");
    // The value goes through float before it is stored as a double, so times have float precision:
    // 0.1 is kept as about 0.1000000015.
    const float time = FiniteNumber(node["time"], name, where + ".time");
    if (time < 0.0f) Fail(name, where + ".time", "must not be negative");
    e.time = time;
    if (!node.contains("type") || !node["type"].is_string()) Fail(name, where + ".type", "missing");
    const std::string type = node["type"].get<std::string>();
    const auto* found =
        std::find_if(std::begin(kTypes), std::end(kTypes), [&](const TypeName& t) { return type == t.name; });
    if (found == std::end(kTypes)) Fail(name, where + ".type", "unknown event type '" + type + "'");
    e.type = found->type;
    switch (e.type) {
        case ScriptEventType::PointerDown:
        case ScriptEventType::PointerMove:
        case ScriptEventType::PointerUp:
            if (!node.contains("position")) Fail(name, where + ".position", "missing");
            e.position = Pair(node["position"], name, where + ".position");
            break;
        case ScriptEventType::KeyDown:
        case ScriptEventType::KeyUp:
            if (!node.contains("key")) Fail(name, where + ".key", "missing");
            e.key = BoundedString(node["key"], name, where + ".key");
            break;
        case ScriptEventType::Text:
            if (!node.contains("text")) Fail(name, where + ".text", "missing");
            e.text = BoundedString(node["text"], name, where + ".text");
            break;
        case ScriptEventType::Window: {
            if (!node.contains("event")) Fail(name, where + ".event", "missing");
            const std::string event = BoundedString(node["event"], name, where + ".event");
            const auto* known = std::find_if(std::begin(kWindowEvents), std::end(kWindowEvents),
                                             [&](const WindowEventName& w) { return event == w.name; });
            if (known == std::end(kWindowEvents)) Fail(name, where + ".event", "unknown window event '" + event + "'");
            e.window = known->event;
            break;
        }
        // Needs nothing beyond "time" and "type".
        case ScriptEventType::Kill: break;
    }
    return e;
}

}  // namespace

InputScript InputScript::Load(const std::filesystem::path& file) {
    const std::string name = file.string();
    std::error_code ec;
    // With an error_code the call reports a missing file through `ec` instead of throwing its own
    // exception type. Asking for the size first also keeps an oversized file from being read into
    // memory.
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) Fail(name, "", "cannot read the file (" + ec.message() + ")");
    if (size > kMaxFileBytes) Fail(name, "", "file too large");
    // Binary mode hands the bytes to the parser as stored, with no newline translation.
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // A stream that could not be opened has its fail bit set without the end-of-file bit, which is
    // the case caught here. An empty file gets past this and is refused by Parse as invalid JSON.
    if (!in && !in.eof()) Fail(name, "", "cannot read the file");
    return Parse(text.str(), name);
}

InputScript InputScript::Parse(std::string_view json, const std::string& name) {
    // Load has tested the size already, but Parse can also be called directly with text.
    if (json.size() > kMaxFileBytes) Fail(name, "", "file too large");
    Json root;
    try {
        root = Json::parse(json.begin(), json.end());
    } catch (const Json::exception& e) {  // a syntax error, or a number beyond a double (out_of_range)
        Fail(name, "", std::string("not valid JSON: ") + e.what());
    }
    if (!root.is_object()) Fail(name, "", "expected an object");
    for (auto it = root.begin(); it != root.end(); ++it)
        if (it.key() != "canvas" && it.key() != "events") Fail(name, it.key(), "unknown field");
    InputScript script;
    if (root.contains("canvas")) {
        script._canvas = Pair(root["canvas"], name, "canvas");
        // Tested after narrowing to float, so a tiny positive number such as 1e-60, which becomes
        // 0, is refused too.
        if (!(script._canvas.x > 0.0f) || !(script._canvas.y > 0.0f)) Fail(name, "canvas", "must be positive");
    }
    if (!root.contains("events") || !root["events"].is_array()) Fail(name, "events", "expected an array");
    const Json& events = root["events"];
    // Checked before anything is reserved or parsed per event.
    if (events.size() > kMaxEvents) Fail(name, "events", "too many events");
    script._events.reserve(events.size());
    for (std::size_t i = 0; i < events.size(); ++i)
        script._events.push_back(ParseEvent(events[i], name, "events[" + std::to_string(i) + "]"));
    // TakeDue stops at the first event that is not due, so the list must ascend by time. The sort
    // has to be stable: a pointerDown and a pointerUp both at 1.0 would otherwise be free to swap.
    std::stable_sort(script._events.begin(), script._events.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.time < b.time; });
    return script;
}

// Returns the stretch of _events between the old and the new cursor. With events at 1.0, 1.5 and
// 2.0, TakeDue(1.6) yields the first two and a second TakeDue(1.6) yields none. The cursor never
// goes back, so an earlier `time` also gives an empty span. The span points into _events and is
// usable only while that vector lives.
std::span<const ScriptEvent> InputScript::TakeDue(double time) {
    const std::size_t begin = _next;
    while (_next < _events.size() && _events[_next].time <= time) ++_next;
    return {_events.data() + begin, _next - begin};
}

}  // namespace engine
