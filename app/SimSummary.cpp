#include "app/SimSummary.hpp"

#include <cstdio>

namespace rw::app {
namespace {
constexpr const char* kUpgradeNames[SimSummary::kUpgrades] = {"speed", "water", "number", "length", "bonus"};

std::string RunOrNever(int run) { return run > 0 ? "run " + std::to_string(run) : "never"; }
}  // namespace

SimSummary SimSummary::Of(std::span<const RunRecord> records) {
    SimSummary s;
    s._runs = static_cast<int>(records.size());
    for (const RunRecord& r : records) {
        if (r.result.levelCompleted) {
            ++s._levelsCompleted;
            if (r.level == 1 && s._firstLevelCompletedAt == 0) s._firstLevelCompletedAt = r.run;
        }
        LevelRuns* level = nullptr;
        for (LevelRuns& l : s._levels)
            if (l.level == r.level) level = &l;
        if (!level) {
            s._levels.push_back(LevelRuns{r.level, 0, 0});
            level = &s._levels.back();
        }
        ++level->runs;
        if (r.result.levelCompleted && level->completedAt == 0) level->completedAt = r.run;

        if (s._shortestRun == 0 || r.gameSeconds < s._shortestSeconds) {
            s._shortestRun = r.run;
            s._shortestSeconds = r.gameSeconds;
        }
        if (s._longestRun == 0 || r.gameSeconds > s._longestSeconds) {
            s._longestRun = r.run;
            s._longestSeconds = r.gameSeconds;
        }
        for (std::size_t i = 0; i < s._firstBought.size(); ++i) {
            if (s._firstBought[i] != 0 || i >= r.upgradeLevels.size() || i >= r.upgradeLevelsBefore.size()) continue;
            if (r.upgradeLevels[i] > r.upgradeLevelsBefore[i]) s._firstBought[i] = r.run;
        }
    }
    return s;
}

std::string SimSummary::Text() const {
    std::string out = "summary of " + std::to_string(_runs) + " runs\n";
    out += "  level 1 completed:  " + (_firstLevelCompletedAt > 0 ? "at run " + std::to_string(_firstLevelCompletedAt)
                                                                  : std::string("never")) +
           "\n";
    out += "  levels completed:   " + std::to_string(_levelsCompleted) + "\n";
    char line[160];
    if (!_levels.empty()) out += "  runs per level (the run that completed it):\n";
    for (std::size_t i = 0; i < _levels.size(); ++i) {
        const LevelRuns& l = _levels[i];
        const std::string done = l.completedAt > 0 ? "(" + std::to_string(l.completedAt) + ")" : "(-)";
        std::snprintf(line, sizeof line, "%s L%-3d %3d %-7s", i % 5 == 0 ? "   " : "", l.level, l.runs, done.c_str());
        out += line;
        if (i % 5 == 4 || i + 1 == _levels.size()) {
            while (!out.empty() && out.back() == ' ') out.pop_back();
            out += "\n";
        }
    }
    if (_runs > 0) {
        std::snprintf(line, sizeof line, "  shortest run:       %.2f s (run %d)\n  longest run:        %.2f s (run %d)\n",
                      static_cast<double>(_shortestSeconds), _shortestRun, static_cast<double>(_longestSeconds),
                      _longestRun);
        out += line;
    }
    out += "  first bought:      ";
    for (std::size_t i = 0; i < _firstBought.size(); ++i)
        out += std::string(i == 0 ? " " : ", ") + kUpgradeNames[i] + " " + RunOrNever(_firstBought[i]);
    out += "\n";
    return out;
}

}  // namespace rw::app
