/*
 * Folds a simulation's run records into figures and prints them, for one seed or across several.
 * Of() walks the records once, in the order given, and fills the fields that the other methods
 * read; Text() renders one summary and AcrossText() the spread over many. A run number of 0 stands
 * for "did not happen" throughout, so the records' run numbers have to start at 1 or above. The
 * helpers at the top format pieces of the two texts.
 */
#include "app/SimSummary.hpp"

#include <algorithm>
#include <cstdio>

namespace rw::app {
namespace {
// Indexed by the same position as the records' upgrade levels and _firstBought, so the order here
// has to follow theirs.
constexpr const char* kUpgradeNames[SimSummary::kUpgrades] = {"speed", "water", "number", "length", "bonus"};
constexpr int kBarRuns = 40;  // runs drawn one character each before the bar is cut short

std::string RunOrNever(int run) { return run > 0 ? "run " + std::to_string(run) : "never"; }

/// "finish 1  water 3  rock 0  poison 1".
std::string EndCounts(const std::array<int, kEndReasons>& ends) {
    std::string out;
    for (int i = 0; i < kEndReasons; ++i) {
        char part[32];
        std::snprintf(part, sizeof part, "%s%s %3d", i == 0 ? "" : "  ", EndReasonName(static_cast<EndReason>(i)),
                      ends[static_cast<std::size_t>(i)]);
        out += part;
    }
    return out;
}

/// One character a run, grouped by reason: '*' finish, 'w' water, 'r' rock, 'p' poison; a long
/// level is cut short with the number of runs left out.
std::string EndBar(const std::array<int, kEndReasons>& ends) {
    // Indexed by EndReason, so the marks must stand in the enum's order. The reasons are drawn
    // from the last to the first: counts {1, 3, 0, 1} give "pwww*".
    static constexpr char kMarks[kEndReasons] = {'*', 'w', 'r', 'p'};
    std::string bar;
    int total = 0;
    for (int i = kEndReasons - 1; i >= 0; --i) {  // the finish last, at the right
        const int n = ends[static_cast<std::size_t>(i)];
        total += n;
        // The length test shares the 40 characters among the reasons while total goes on counting.
        // With 44 water and 1 finish the bar is 40 'w' followed by "…+5", and the finish at the
        // right is what drops out.
        for (int k = 0; k < n && static_cast<int>(bar.size()) < kBarRuns; ++k) bar += kMarks[i];
    }
    if (total > kBarRuns) bar += "…+" + std::to_string(total - kBarRuns);
    return bar;
}

constexpr std::size_t kShortestStreak = 3;  // first-try levels in a row that share one line

/// "    L11-L426  each completed at its first run\n".
std::string StreakLine(int first, int last) {
    char line[96];
    std::snprintf(line, sizeof line, "    L%d-L%d  each completed at its first run\n", first, last);
    return line;
}

std::string Trimmed(std::string line) {
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line + "\n";
}

/// "  levels 11-60:       median 3.5 runs a level, at most 2 in a row at their first run\n".
std::string CurveLine(std::optional<double> median, int streak) {
    char line[160];
    // No median means that no level of the stretch was completed; the streak is then left out of
    // the line.
    if (median)
        std::snprintf(line, sizeof line,
                      "  levels %d-%d:       median %.1f runs a level, at most %d in a row at their first run\n",
                      SimSummary::kCurveFirst, SimSummary::kCurveLast, *median, streak);
    else
        std::snprintf(line, sizeof line, "  levels %d-%d:       none completed\n", SimSummary::kCurveFirst,
                      SimSummary::kCurveLast);
    return line;
}
}  // namespace

SimSummary SimSummary::Of(std::span<const RunRecord> records) {
    SimSummary s;
    s._runs = static_cast<int>(records.size());
    for (const RunRecord& r : records) {
        if (r.result.levelCompleted) {
            ++s._levelsCompleted;
            if (r.level == 1 && s._firstLevelCompletedAt == 0) s._firstLevelCompletedAt = r.run;
        }
        // Finds the level's entry or appends a fresh one. The pointer is taken after push_back,
        // because growing the vector may move its elements.
        LevelRuns* level = nullptr;
        for (LevelRuns& l : s._levels)
            if (l.level == r.level) level = &l;
        if (!level) {
            s._levels.push_back(LevelRuns{r.level, 0, 0, 0, {}});
            level = &s._levels.back();
        }
        ++level->runs;
        ++level->ends[static_cast<std::size_t>(r.end)];
        // The first completion is the one kept, whereas the two counts above also take in later
        // runs on the level.
        if (r.result.levelCompleted && level->completedAt == 0) {
            level->completedAt = r.run;
            level->completedClock = r.clockAtEnd;
        }

        // A run number of 0 marks that no record has been seen yet, so the first record sets both
        // the shortest and the longest. The strict comparisons leave a tie with the earlier run.
        if (s._shortestRun == 0 || r.gameSeconds < s._shortestSeconds) {
            s._shortestRun = r.run;
            s._shortestSeconds = r.gameSeconds;
        }
        if (s._longestRun == 0 || r.gameSeconds > s._longestSeconds) {
            s._longestRun = r.run;
            s._longestSeconds = r.gameSeconds;
        }
        s._mostBalance = std::max(s._mostBalance, r.balance);
        for (std::size_t i = 0; i < s._firstBought.size(); ++i) {
            // An upgrade is settled by the first record in which its level rose: from 0 to 2 in
            // run 4 stores 4, and a rise in a later run changes nothing. Positions that a record
            // does not list are passed over.
            if (s._firstBought[i] != 0 || i >= r.upgradeLevels.size() || i >= r.upgradeLevelsBefore.size()) continue;
            if (r.upgradeLevels[i] > r.upgradeLevelsBefore[i]) s._firstBought[i] = r.run;
        }
    }
    return s;
}

// A linear search by level number. The pointer leads into _levels, so it must not outlive the
// summary.
const SimSummary::LevelRuns* SimSummary::Level(int level) const {
    for (const LevelRuns& l : _levels)
        if (l.level == level) return &l;
    return nullptr;
}

std::optional<double> SimSummary::MedianRunsPerLevel(int first, int last) const {
    std::vector<int> runs;
    // A level left uncompleted is kept out, as its count would say how long the simulation tried
    // and not what the level takes.
    for (const LevelRuns& l : _levels)
        if (l.level >= first && l.level <= last && l.completedAt > 0) runs.push_back(l.runs);
    if (runs.empty()) return std::nullopt;
    std::sort(runs.begin(), runs.end());
    const std::size_t mid = runs.size() / 2;
    // Runs of 2, 3, 4 and 9 give (3 + 4) / 2.0 = 3.5; dividing by an integer 2 would cut that to
    // 3.
    return runs.size() % 2 == 1 ? runs[mid] : (runs[mid - 1] + runs[mid]) / 2.0;
}

int SimSummary::LongestFirstRunStreak(int first, int last) const {
    int longest = 0, streak = 0;
    // Goes by level number and not by the order of _levels. A level that was not played, not
    // completed or needed a second run sets the streak back to 0, so run counts of 1, 1, 3, 1 give
    // 2.
    for (int level = first; level <= last; ++level) {
        const LevelRuns* l = Level(level);
        streak = l && l->runs == 1 && l->completedAt > 0 ? streak + 1 : 0;
        longest = std::max(longest, streak);
    }
    return longest;
}

int SimSummary::MostRunsOnALevel() const {
    int most = 0;
    for (const LevelRuns& l : _levels) most = std::max(most, l.runs);
    return most;
}

std::string SimSummary::Text() const {
    std::string out = "summary of " + std::to_string(_runs) + " runs\n";
    out += "  level 1 completed:  " +
           (_firstLevelCompletedAt > 0 ? "at run " + std::to_string(_firstLevelCompletedAt) : std::string("never")) +
           "\n";
    out += "  levels completed:   " + std::to_string(_levelsCompleted) + "\n";
    char line[256];
    if (!_levels.empty())
        out +=
            "  runs per level (the run that completed it) and how they ended (* finish, w water, r rock, p poison):\n";
    for (std::size_t i = 0; i < _levels.size(); ++i) {
        const LevelRuns& l = _levels[i];
        // Levels completed at their first run, one after another, share a line.
        std::size_t end = i;
        while (end < _levels.size() && _levels[end].runs == 1 && _levels[end].completedAt > 0) ++end;
        // Levels 11, 12 and 13 make one line "L11-L13". A group of two falls through: this level
        // gets a row of its own and the next is looked at afresh.
        if (end - i >= kShortestStreak) {
            out += StreakLine(l.level, _levels[end - 1].level);
            // The loop's ++i then moves on to the first level after the group.
            i = end - 1;
            continue;
        }
        const std::string done = l.completedAt > 0 ? "(" + std::to_string(l.completedAt) + ")" : "(-)";
        std::snprintf(line, sizeof line, "    L%-3d %3d %-7s %s  %s", l.level, l.runs, done.c_str(),
                      EndCounts(l.ends).c_str(), EndBar(l.ends).c_str());
        out += Trimmed(line);
    }
    if (_runs > 0) {
        std::snprintf(
            line, sizeof line, "  shortest run:       %.2f s (run %d)\n  longest run:        %.2f s (run %d)\n",
            static_cast<double>(_shortestSeconds), _shortestRun, static_cast<double>(_longestSeconds), _longestRun);
        out += line;
    }
    out += "  first bought:      ";
    for (std::size_t i = 0; i < _firstBought.size(); ++i)
        out += std::string(i == 0 ? " " : ", ") + kUpgradeNames[i] + " " + RunOrNever(_firstBought[i]);
    out += "\n";
    out += CurveLine(MedianRunsPerLevel(kCurveFirst, kCurveLast), LongestFirstRunStreak(kCurveFirst, kCurveLast));
    out += "  highest balance:    " + std::to_string(_mostBalance) + "\n";
    return out;
}

std::string SimSummary::AcrossText(std::span<const SimSummary> summaries, const std::string& seeds) {
    const int count = static_cast<int>(summaries.size());
    std::string out = "across seeds " + seeds + " (" + std::to_string(count) + " simulations)\n";
    if (summaries.empty()) return out;
    char line[256];

    // The range of one figure over the seeds, "a..b" (or "a" when all agree); 0 reads as never.
    const auto range = [&](auto figure) {
        // Zeros are counted apart, which leaves 0 free to mean that low is not set yet. Figures of
        // 3, 0 and 5 give "3..5 (never in 1)", and 4 and 4 give "4".
        int low = 0, high = 0, never = 0;
        for (const SimSummary& s : summaries) {
            const int v = figure(s);
            if (v == 0) {
                ++never;
                continue;
            }
            low = low == 0 ? v : std::min(low, v);
            high = std::max(high, v);
        }
        if (never == count) return std::string("never");
        std::string text = low == high ? std::to_string(low) : std::to_string(low) + ".." + std::to_string(high);
        if (never > 0) text += " (never in " + std::to_string(never) + ")";
        return text;
    };
    // Puts "run " in front unless no seed has a figure; a partial result keeps its suffix, as in
    // "run 3..5 (never in 1)".
    const auto at = [](const std::string& range) { return range == "never" ? range : "run " + range; };
    out +=
        "  level 1 completed:  at " + at(range([](const SimSummary& s) { return s.FirstLevelCompletedAt(); })) + "\n";
    out += "  levels completed:   " + range([](const SimSummary& s) { return s.LevelsCompleted(); }) + "\n";

    // Seeds may get to different levels, so the rows go by level number up to the highest one that
    // some seed played.
    int highest = 0;
    for (const SimSummary& s : summaries)
        for (const LevelRuns& l : s.Levels()) highest = std::max(highest, l.level);
    out += "  runs per level, fewest..most over the seeds (seeds that completed it) and how they ended, all seeds:\n";
    // Completed at its first run in every seed.
    const auto firstTry = [&](int level) {
        for (const SimSummary& s : summaries) {
            const LevelRuns* l = s.Level(level);
            // A seed that did not play the level breaks the group as well, since the shared line
            // speaks for the seeds together.
            if (!l || l->runs != 1 || l->completedAt == 0) return false;
        }
        return true;
    };
    for (int level = 1; level <= highest; ++level) {
        int end = level;
        while (end <= highest && firstTry(end)) ++end;
        if (static_cast<std::size_t>(end - level) >= kShortestStreak) {
            out += StreakLine(level, end - 1);
            level = end - 1;
            continue;
        }
        // Here 0 is a real value, the count of a seed that did not get to the level, so -1 marks
        // that no seed has been looked at. Runs of 4, 0 and 6 print as "0..6".
        int fewest = -1, most = 0, done = 0;
        std::array<int, kEndReasons> ends{};
        for (const SimSummary& s : summaries) {
            const LevelRuns* l = s.Level(level);
            const int runs = l ? l->runs : 0;
            fewest = fewest < 0 ? runs : std::min(fewest, runs);
            most = std::max(most, runs);
            if (l && l->completedAt > 0) ++done;
            if (l)
                for (std::size_t i = 0; i < ends.size(); ++i) ends[i] += l->ends[i];
        }
        const std::string runs =
            fewest == most ? std::to_string(most) : std::to_string(fewest) + ".." + std::to_string(most);
        std::snprintf(line, sizeof line, "    L%-3d %7s (%d/%d)  %s", level, runs.c_str(), done, count,
                      EndCounts(ends).c_str());
        out += Trimmed(line);
    }

    // Taking the first summary as the start relies on the early return for an empty span.
    float shortest = summaries[0].ShortestSeconds(), longest = summaries[0].LongestSeconds();
    for (const SimSummary& s : summaries) {
        shortest = std::min(shortest, s.ShortestSeconds());
        longest = std::max(longest, s.LongestSeconds());
    }
    std::snprintf(line, sizeof line, "  shortest run:       %.2f s\n  longest run:        %.2f s\n",
                  static_cast<double>(shortest), static_cast<double>(longest));
    out += line;
    out += "  first bought:       ";
    for (std::size_t i = 0; i < kUpgrades; ++i)
        out += std::string(i == 0 ? "" : ", ") + kUpgradeNames[i] + " " +
               at(range([i](const SimSummary& s) { return s.FirstBought()[i]; }));
    out += "\n";
    // A completed level took at least one run, so a median is at least 1 and highMedian still at 0
    // means that no seed had one. The line about the stretch is then left out.
    double lowMedian = 1e9, highMedian = 0;
    int streak = 0, balance = 0;
    for (const SimSummary& s : summaries) {
        if (const auto median = s.MedianRunsPerLevel(kCurveFirst, kCurveLast)) {
            lowMedian = std::min(lowMedian, *median);
            highMedian = std::max(highMedian, *median);
        }
        // The worst seed counts: the longest streak of them is the one printed.
        streak = std::max(streak, s.LongestFirstRunStreak(kCurveFirst, kCurveLast));
        balance = std::max(balance, s.MostBalance());
    }
    if (highMedian > 0) {
        std::snprintf(line, sizeof line,
                      "  levels %d-%d:       median %.1f..%.1f runs a level, at most %d in a row at their first run\n",
                      kCurveFirst, kCurveLast, lowMedian, highMedian, streak);
        out += line;
    }
    out += "  highest balance:    " + std::to_string(balance) + "\n";
    return out;
}

}  // namespace rw::app
