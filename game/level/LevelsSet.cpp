/*
 * Ties the level table to its content key and checks it row by row, building a path such as
 * Levels[2].level so that a failure names the row it concerns.
 */
#include "game/level/LevelsSet.hpp"

#include <string>

#include "game/level/Level.hpp"

namespace rw {

void LevelsSet::DescribeFields(engine::Schema<LevelsSet>& s) { s.Field("Levels", &LevelsSet::Levels); }

void LevelsSet::Validate(const engine::LoadContext& ctx) const {
    if (Levels.empty()) ctx.Fail("Levels", "the level table needs at least one row");
    for (std::size_t i = 0; i < Levels.size(); ++i) {
        const std::string row = "Levels[" + std::to_string(i) + "]";
        if (Levels[i].upgradesPerLevel < 0) ctx.Fail(row + ".upgradesPerLevel", "must not be negative");
        if (!Levels[i].level.Get<Level>()) ctx.Fail(row + ".level", "the template has no Level component");
    }
}

}  // namespace rw
