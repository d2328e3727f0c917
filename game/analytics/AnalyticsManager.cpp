/*
 * Forwards each game event to whichever sink is current at that moment, so a sink change takes
 * effect from the next call.
 */
#include "game/analytics/AnalyticsManager.hpp"

#include "game/analytics/JsonLinesAnalyticsSink.hpp"

namespace rw {

AnalyticsSink& AnalyticsManager::Sink() {
    // Constructed on the first call even when another sink is set, which costs little: its
    // constructor stores a clock and opens no file.
    static JsonLinesAnalyticsSink fileSink;
    return _sink ? *_sink : fileSink;
}

void AnalyticsManager::OnLevelStart(int level) { Sink().LevelStart(level); }

void AnalyticsManager::OnLevelEnd(int level, bool completed) {
    if (completed) Sink().LevelCompletedAttribution(level);
    Sink().LevelEnd(level, completed);
}

void AnalyticsManager::OnUpgradeSpeed() { Sink().Upgrade(SPEED); }
void AnalyticsManager::OnUpgradeWater() { Sink().Upgrade(WATER); }
void AnalyticsManager::OnUpgradeNumber() { Sink().Upgrade(NUMBER); }
void AnalyticsManager::OnUpgradeLength() { Sink().Upgrade(LENGTH); }
void AnalyticsManager::OnUpgradeBonus() { Sink().Upgrade(BONUS); }

}  // namespace rw
