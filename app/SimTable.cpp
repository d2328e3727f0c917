/*
 * Turns run records into two kinds of output, aligned text for a terminal and comma-separated
 * lines, and keeps no state between calls. Header and Row are written separately, so a change to a
 * column's width or place in one needs the same change in the other. Csv builds its titles and its
 * rows in a single call.
 */
#include "app/SimTable.hpp"

#include <cstdio>

namespace rw::app {
namespace {
// In the root manager's block order.
constexpr const char* kUpgradeColumns[] = {"speed", "water", "number", "length", "gold_bonus"};
constexpr std::size_t kUpgradeCount = sizeof(kUpgradeColumns) / sizeof(kUpgradeColumns[0]);

// A record with fewer levels than columns reads as 0 for the rest: with three levels stored, index
// 3 gives 0.
int UpgradeAt(const RunRecord& r, std::size_t i) { return i < r.upgradeLevels.size() ? r.upgradeLevels[i] : 0; }
}  // namespace

std::string SimTable::Header() {
    return " run level done   depth stars     earned      bonus    balance spd wat num len bon  seconds";
}

std::string SimTable::Row(const RunRecord& r) {
    char line[160];
    std::snprintf(line, sizeof line, "%4d %5d %4s %7.2f %5d %10d %10d %10d %3d %3d %3d %3d %3d %8.2f", r.run, r.level,
                  r.result.levelCompleted ? "yes" : "-", static_cast<double>(r.result.depth), r.result.stars,
                  r.result.earnedMoney, r.result.bonusMoney, r.balance, UpgradeAt(r, 0), UpgradeAt(r, 1),
                  UpgradeAt(r, 2), UpgradeAt(r, 3), UpgradeAt(r, 4), static_cast<double>(r.gameSeconds));
    return line;
}

std::string SimTable::Csv(std::span<const RunRecord> records) {
    std::string out = "run,level,completed,depth,stars,earned,bonus,balance";
    for (const char* column : kUpgradeColumns) out += std::string(",") + column;
    out += ",seconds\n";
    char line[200];
    for (const RunRecord& r : records) {
        std::snprintf(line, sizeof line, "%d,%d,%d,%.3f,%d,%d,%d,%d", r.run, r.level, r.result.levelCompleted ? 1 : 0,
                      static_cast<double>(r.result.depth), r.result.stars, r.result.earnedMoney, r.result.bonusMoney,
                      r.balance);
        out += line;
        // Counts by the column titles and not by the record's own levels, so a row has as many
        // fields as the header.
        for (std::size_t i = 0; i < kUpgradeCount; ++i) out += "," + std::to_string(UpgradeAt(r, i));
        std::snprintf(line, sizeof line, ",%.2f\n", static_cast<double>(r.gameSeconds));
        out += line;
    }
    return out;
}

}  // namespace rw::app
