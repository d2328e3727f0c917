/*
 * Appends one entry per call to a vector, filling the fields an operation does not use with 0,
 * false or an empty string, so that entries can be compared whole.
 */
#include "game/analytics/RecordingAnalyticsSink.hpp"

namespace rw {

void RecordingAnalyticsSink::LevelStart(int level) {
    _entries.push_back({AnalyticsOperation::LevelStart, level, false, {}});
}

void RecordingAnalyticsSink::LevelEnd(int level, bool completed) {
    _entries.push_back({AnalyticsOperation::LevelEnd, level, completed, {}});
}

void RecordingAnalyticsSink::Upgrade(const std::string& name) {
    _entries.push_back({AnalyticsOperation::Upgrade, 0, false, name});
}

void RecordingAnalyticsSink::LevelCompletedAttribution(int level) {
    _entries.push_back({AnalyticsOperation::LevelCompletedAttribution, level, false, {}});
}

}  // namespace rw
