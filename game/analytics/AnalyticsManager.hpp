// The hooks through which the game reports progress to analytics: the start and end of every run
// with its level, and every upgrade bought by the name of its parameter. The hooks pass plain
// values to the current sink and return at once. Main thread only.
#pragma once

#include "game/analytics/AnalyticsSink.hpp"

namespace rw {

class AnalyticsManager {
public:
    AnalyticsManager() = delete;

    /// The names the five upgrades go by in the reports.
    static constexpr const char* SPEED = "speed";
    static constexpr const char* WATER = "water";
    static constexpr const char* NUMBER = "number";
    static constexpr const char* LENGTH = "length";
    static constexpr const char* BONUS = "bonus";

    static void OnLevelStart(int level);
    /// A completed run sends the completed-level attribution first, then the level end; any other
    /// run only the level end.
    static void OnLevelEnd(int level, bool completed);
    static void OnUpgradeSpeed();
    static void OnUpgradeWater();
    static void OnUpgradeNumber();
    static void OnUpgradeLength();
    static void OnUpgradeBonus();

    /// The sink in use: the one set last, or the default JsonLinesAnalyticsSink.
    static AnalyticsSink& Sink();
    /// Uses `sink` from now on; it is not owned and must outlive its use. Null restores the default.
    static void SetSink(AnalyticsSink* sink) { _sink = sink; }

private:
    static inline AnalyticsSink* _sink = nullptr;
};

}  // namespace rw
