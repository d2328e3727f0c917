// Log output: information, warning and error lines. Tests capture the lines through a sink; the
// browser build sends each level to the console's own (log, warn, error).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Info(std::string_view line);
    /// Something went wrong that the game got over by itself.
    static void Warning(std::string_view line);
    static void Error(std::string_view line);

    /// Replaces where lines go; an empty sink restores standard error output.
    /// Returns the previous sink so callers can restore it.
    static Sink SetSink(Sink sink);
};

/// Captures every line logged while it lives (for tests and tools).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    struct Line {
        LogLevel level;
        std::string text;
    };
    const std::vector<Line>& Lines() const { return _lines; }
    bool Contains(std::string_view text) const;
    int ErrorCount() const;
    void Clear() { _lines.clear(); }

private:
    std::vector<Line> _lines;
    Log::Sink _previous;
};

}  // namespace engine
