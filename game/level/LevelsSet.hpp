// The level table asset: one row per level in play order; levels past the end wrap around.
#pragma once

#include <vector>

#include "game/level/LevelConfigPair.hpp"

namespace rw {

struct LevelsSet {
    std::vector<LevelConfigPair> Levels;

    static void DescribeFields(engine::Schema<LevelsSet>& s);
    /// Refuses an empty table, negative upgrade counts and level templates without a Level component.
    void Validate(const engine::LoadContext& ctx) const;
};

}  // namespace rw
