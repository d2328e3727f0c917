// What a simulation came to: when level 1 was first completed, how many levels were completed, the
// runs spent on each level and why they ended, the shortest and the longest run, and the run whose
// start screen first bought each upgrade. Several seeds' summaries fold into one view across them.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/SimRunner.hpp"

namespace rw::app {

class SimSummary {
public:
    static constexpr int kUpgrades = 5;  // in the root manager's block order

    struct LevelRuns {
        int level = 0;
        int runs = 0;                         // runs played on the level
        int completedAt = 0;                  // the run that completed it, 0 when none did
        double completedClock = 0;            // s of the session when it was completed
        std::array<int, kEndReasons> ends{};  // runs by EndReason

        int Ended(EndReason reason) const { return ends[static_cast<std::size_t>(reason)]; }
    };

    static SimSummary Of(std::span<const RunRecord> records);
    /// Readable lines, each ending in "\n".
    std::string Text() const;
    /// Readable lines across the summaries of several seeds (`seeds` names them, as "1-5").
    static std::string AcrossText(std::span<const SimSummary> summaries, const std::string& seeds);

    int Runs() const { return _runs; }
    /// The run that completed level 1, 0 when none did.
    int FirstLevelCompletedAt() const { return _firstLevelCompletedAt; }
    int LevelsCompleted() const { return _levelsCompleted; }
    /// In the order the levels were first played.
    const std::vector<LevelRuns>& Levels() const { return _levels; }
    /// The entry of `level`, or null when it was never played.
    const LevelRuns* Level(int level) const;
    /// The most runs any level took (played until completed, or until the simulation ended on it).
    int MostRunsOnALevel() const;
    int ShortestRun() const { return _shortestRun; }
    int LongestRun() const { return _longestRun; }
    float ShortestSeconds() const { return _shortestSeconds; }
    float LongestSeconds() const { return _longestSeconds; }
    /// For each upgrade, the run whose start screen first bought it, 0 when none did.
    const std::array<int, kUpgrades>& FirstBought() const { return _firstBought; }
    /// The median of the runs the completed levels among `first`..`last` took; nothing when none was.
    std::optional<double> MedianRunsPerLevel(int first, int last) const;
    /// The most levels in a row among `first`..`last` that were each completed at their first run.
    int LongestFirstRunStreak(int first, int last) const;
    /// The highest balance after any run.
    int MostBalance() const { return _mostBalance; }

    /// The stretch of levels whose pacing the summary reports (past the first ten).
    static constexpr int kCurveFirst = 11;
    static constexpr int kCurveLast = 60;

private:
    int _runs = 0;
    int _firstLevelCompletedAt = 0;
    int _levelsCompleted = 0;
    std::vector<LevelRuns> _levels;
    int _shortestRun = 0;
    int _longestRun = 0;
    float _shortestSeconds = 0;
    float _longestSeconds = 0;
    std::array<int, kUpgrades> _firstBought{};
    int _mostBalance = 0;
};

}  // namespace rw::app
