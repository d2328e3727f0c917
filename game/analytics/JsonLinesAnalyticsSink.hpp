// The default analytics sink: appends one JSON object per notification, one per line, to
// "analytics.jsonl" in the data folder, so a designer can study how the game is played:
//   {"time":"2024-05-01T12:34:56.789Z","operation":"LevelEnd","level":3,"completed":true}
// Fields: "time" (UTC, ISO 8601, milliseconds), "operation" (see AnalyticsOperation), then "level",
// "completed" or "name" as the operation has them.
//
// Each line is appended whole or not at all: one append-mode write, and a write that fails halfway
// is cut back off the file. A line left unfinished by an earlier crash is closed before the next one,
// so every line a reader sees is either complete or stands alone. A failure logs an error line and
// the game goes on.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "game/analytics/AnalyticsSink.hpp"

namespace rw {

class JsonLinesAnalyticsSink final : public AnalyticsSink {
public:
    /// The file name inside the data folder.
    static constexpr const char* kFileName = "analytics.jsonl";
    /// What "time" reads: the system clock in the game; the simulator gives its own simulated one.
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    JsonLinesAnalyticsSink() : _clock(&std::chrono::system_clock::now) {}
    explicit JsonLinesAnalyticsSink(Clock clock) : _clock(std::move(clock)) {}

    void LevelStart(int level) override;
    void LevelEnd(int level, bool completed) override;
    void Upgrade(const std::string& name) override;
    void LevelCompletedAttribution(int level) override;

    /// Where the lines go now: DataFolder::Path() / kFileName.
    static std::filesystem::path FilePath();

private:
    /// `fields` is a JSON object text without braces ("\"level\":3"), placed after time and operation.
    void Append(AnalyticsOperation operation, const std::string& fields);

    Clock _clock;
};

}  // namespace rw
