/*
 * Ties the fields of one level row to the content keys of the same names.
 */
#include "game/level/LevelConfigPair.hpp"

#include "game/level/Level.hpp"

namespace rw {

void LevelConfigPair::DescribeFields(engine::Schema<LevelConfigPair>& s) {
    s.Field("level", &LevelConfigPair::level);
    s.Field("upgradesPerLevel", &LevelConfigPair::upgradesPerLevel);
    s.Field("moneyPerLevel", &LevelConfigPair::moneyPerLevel);
}

}  // namespace rw
