// Where the analytics hooks send their notifications: the four operations of an analytics service.
// Implementations: JsonLinesAnalyticsSink (the default, a file in the data folder) and
// RecordingAnalyticsSink (tests). A sink returns at once and never fails the caller.
#pragma once

#include <string>

namespace rw {

enum class AnalyticsOperation { LevelStart, LevelEnd, Upgrade, LevelCompletedAttribution };

/// The operation's name as written above ("LevelEnd").
inline const char* ToString(AnalyticsOperation operation) {
    switch (operation) {
        case AnalyticsOperation::LevelStart: return "LevelStart";
        case AnalyticsOperation::LevelEnd: return "LevelEnd";
        case AnalyticsOperation::Upgrade: return "Upgrade";
        case AnalyticsOperation::LevelCompletedAttribution: return "LevelCompletedAttribution";
    }
    return "Unknown";
}

class AnalyticsSink {
public:
    virtual ~AnalyticsSink() = default;

    /// A run of `level` (1 or more) started.
    virtual void LevelStart(int level) = 0;
    /// A run of `level` ended, reaching the finish or not.
    virtual void LevelEnd(int level, bool completed) = 0;
    /// An upgrade named `name` ("speed", "water", ...) was bought.
    virtual void Upgrade(const std::string& name) = 0;
    /// `level` was completed (sent just before its LevelEnd).
    virtual void LevelCompletedAttribution(int level) = 0;
};

}  // namespace rw
