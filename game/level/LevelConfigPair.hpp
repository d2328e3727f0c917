// One row of the level table.
#pragma once

#include "engine/content/TemplateLibrary.hpp"

namespace rw {

struct LevelConfigPair {
    engine::TemplateRef level;   // template of the level environment (carries a Level component)
    int upgradesPerLevel = 0;    // upgrades the player is expected to buy while on this level
    float moneyPerLevel = 1.0f;  // factor by which the level money grows from this level to the next

    static void DescribeFields(engine::Schema<LevelConfigPair>& s);
};

}  // namespace rw
