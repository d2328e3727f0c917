/*
 * Holds a fixed table of targets for three of the policies and checks them against the seeds'
 * summaries. Each target pairs a function that reads one figure from a summary with the bounds for
 * it. Evaluate() picks the table by the policy's name, applies the function to the seeds and folds
 * the figures into a verdict and a printed range; Text() lays the checks out as lines. A figure
 * that is absent counts as a miss, not as a zero.
 */
#include "app/SimTargets.hpp"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>

namespace rw::app {
namespace {

/// One target: a figure of a seed's simulation (none when the seed never got there) and its bounds.
struct Target {
    const char* text;
    const char* unit;  // printed before the figures: "run", "s", ...
    std::function<std::optional<double>(const SimSummary&)> figure;
    // Both bounds belong to the allowed range. A side that should not limit anything gets a value
    // out of reach, such as 1e9.
    double low;
    double high;
    /// Only without the boost: a reward of two to five times the payout buys the upgrades a level
    /// asks for in fewer runs, so the pace of the curve is the pace of the payout alone.
    bool paceOfThePayout = false;
};

// The result is the run's number in the whole simulation, not the runs spent on that level: level
// 10 completed at run 47 gives 47.
std::optional<double> CompletedAt(const SimSummary& s, int level) {
    const SimSummary::LevelRuns* l = s.Level(level);
    if (!l || l->completedAt == 0) return std::nullopt;
    return l->completedAt;
}

// The run by which the five upgrades had each been bought once: first purchases at runs 2, 3, 5, 9
// and 4 give 9. One upgrade that was not bought leaves no figure.
std::optional<double> LastFirstPurchase(const SimSummary& s) {
    int last = 0;
    for (const int run : s.FirstBought()) {
        if (run == 0) return std::nullopt;
        last = std::max(last, run);
    }
    return last;
}

constexpr double kMostMoney = 2147483647.0;  // a balance never reaches the largest 32-bit count

// Takes in a level that was not completed, so a simulation that ends stuck on a level shows up
// here.
std::optional<double> MostRuns(const SimSummary& s) { return s.MostRunsOnALevel(); }

// The bot's targets; the run lengths are two figures (the shortest and the longest run).
const std::vector<Target>& BotTargets() {
    // Built at the first call and kept for the life of the program, so the pointer Evaluate()
    // takes to it stays valid. The entries ending in true are the ones a boosted evaluation leaves
    // out; the target for levels up to 30 looks at level 30 alone.
    static const std::vector<Target> targets = {
        {"level 1 completed in 2-5 runs", "run", [](const SimSummary& s) { return CompletedAt(s, 1); }, 2, 5},
        {"levels 1-10 completed in 20-120 runs", "run", [](const SimSummary& s) { return CompletedAt(s, 10); }, 20,
         120},
        {"every level up to 30 completed", "level 30 at run", [](const SimSummary& s) { return CompletedAt(s, 30); }, 1,
         1e9},
        {"no level needs more than 25 runs", "most runs", MostRuns, 0, 25},
        // A run's seconds include its end (the walk up, the tree, the wait), which takes up to 8 s.
        {"every run at least 10 s of game time", "shortest s",
         [](const SimSummary& s) -> std::optional<double> { return s.ShortestSeconds(); }, 10, 1e9},
        {"every run at most 90 s of game time", "longest s",
         [](const SimSummary& s) -> std::optional<double> { return s.LongestSeconds(); }, 0, 90},
        {"every upgrade bought within the first 30 runs", "last first purchase at run", LastFirstPurchase, 1, 30},
        {"levels 11-60: a median of 2-6 runs a level", "median",
         [](const SimSummary& s) { return s.MedianRunsPerLevel(SimSummary::kCurveFirst, SimSummary::kCurveLast); }, 2,
         6, true},
        {"levels 11-60: at most 3 in a row at their first run", "most in a row",
         [](const SimSummary& s) -> std::optional<double> {
             return s.LongestFirstRunStreak(SimSummary::kCurveFirst, SimSummary::kCurveLast);
         },
         0, 3, true},
        {"level 60 completed within 1000 runs", "run", [](const SimSummary& s) { return CompletedAt(s, 60); }, 1, 1000},
        {"the balance stays below the 32-bit limit", "highest",
         [](const SimSummary& s) -> std::optional<double> { return s.MostBalance(); }, 0, kMostMoney - 1},
    };
    return targets;
}

// The bot playing like a person: late, wandering, missing some water.
const std::vector<Target>& CasualTargets() {
    // No entry is marked as pace of the payout, so these are checked with the boost as well.
    static const std::vector<Target> targets = {
        {"level 5 completed within 20 runs", "run", [](const SimSummary& s) { return CompletedAt(s, 5); }, 1, 20},
        {"level 10 completed within 60 runs", "run", [](const SimSummary& s) { return CompletedAt(s, 10); }, 1, 60},
        {"no level needs more than 15 runs", "most runs", MostRuns, 0, 15},
    };
    return targets;
}

const std::vector<Target>& ScriptedTargets() {
    static const std::vector<Target> targets = {
        {"level 1 completed within 5 runs", "run", [](const SimSummary& s) { return CompletedAt(s, 1); }, 1, 5},
        {"level 3 completed within 15 minutes of game time", "minute",
         [](const SimSummary& s) -> std::optional<double> {
             const SimSummary::LevelRuns* l = s.Level(3);
             if (!l || l->completedAt == 0) return std::nullopt;
             // The clock is in seconds: 750 s gives 12.5 minutes, within the bound of 15.
             return l->completedClock / 60.0;
         },
         0, 15},
        {"level 5 completed within 30 runs", "run", [](const SimSummary& s) { return CompletedAt(s, 5); }, 1, 30},
    };
    return targets;
}

std::string Figure(double value) {
    char text[32];
    // Whole values print without a decimal, 12 as "12" and 3.5 as "3.5". A trailing ".0" therefore
    // tells of rounding: a shortest run of 9.96 s shows as "10.0" and still misses a lower bound
    // of 10.
    if (value == static_cast<double>(static_cast<long long>(value)))
        std::snprintf(text, sizeof text, "%lld", static_cast<long long>(value));
    else
        std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

}  // namespace

std::vector<SimTargets::Check> SimTargets::Evaluate(const std::string& policy, std::span<const SimSummary> seeds,
                                                    bool boosted) {
    const std::vector<Target>* targets = nullptr;
    if (policy == "cheapest") targets = &BotTargets();
    if (policy == "scripted") targets = &ScriptedTargets();
    if (policy == "casual") targets = &CasualTargets();
    std::vector<Check> checks;
    // The policies "priority" and "none" have no table and end here too; Text() then returns an
    // empty string.
    if (!targets || seeds.empty()) return checks;
    for (const Target& t : *targets) {
        if (boosted && t.paceOfThePayout) continue;
        // Starts as met, and a single seed is enough to turn it; nothing below sets it back.
        Check check{t.text, "", true};
        double low = 0, high = 0;
        int missing = 0;
        bool first = true;
        for (const SimSummary& s : seeds) {
            const std::optional<double> v = t.figure(s);
            if (!v) {
                ++missing;
                check.met = false;
                // A seed without a figure stays out of the range and is counted in the text
                // instead.
                continue;
            }
            if (*v < t.low || *v > t.high) check.met = false;
            // The flag is needed because 0 is a possible figure, for example for a streak, and
            // could not mark an unset low.
            low = first ? *v : std::min(low, *v);
            high = first ? *v : std::max(high, *v);
            first = false;
        }
        if (!first)
            check.seen = std::string(t.unit) + " " + (low == high ? Figure(low) : Figure(low) + ".." + Figure(high));
        // Seeds at 2, 4 and 3 plus two without a figure read "run 2..4, never in 2 of 5"; when no
        // seed has one, the text is just "never in 5 of 5".
        if (missing > 0)
            check.seen += (check.seen.empty() ? "" : ", ") + std::string("never in ") + std::to_string(missing) +
                          " of " + std::to_string(seeds.size());
        checks.push_back(std::move(check));
    }
    return checks;
}

std::string SimTargets::Text(const std::vector<Check>& checks) {
    if (checks.empty()) return "";
    const auto missed = std::count_if(checks.begin(), checks.end(), [](const Check& c) { return !c.met; });
    std::string out = missed == 0 ? "targets: all met\n" : "targets: " + std::to_string(missed) + " not met\n";
    char line[256];
    for (const Check& c : checks) {
        std::snprintf(line, sizeof line, "  %-8s %-50s %s\n", c.met ? "met" : "NOT MET", c.target.c_str(),
                      c.seen.c_str());
        out += line;
    }
    return out;
}

}  // namespace rw::app
