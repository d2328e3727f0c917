/*
 * Answers level-dependent questions from the loaded configuration: which level row applies, how
 * much money a level is worth and what completing it pays. The level table repeats without end,
 * and the money formula reads its factors through that same lookup, so both accept levels beyond
 * the last row.
 */
#include "game/GameConfig.hpp"

namespace rw {

// Levels count from 1 and wrap around the table: with 5 rows, level 6 gives index 0 again. The
// table needs at least one row, because its size is the divisor.
const LevelConfigPair& GameConfig::GetLevelConfig(int level) const {
    const auto& rows = LevelsSet->Levels;
    const int n = static_cast<int>(rows.size());
    int index = (level - 1) % n;
    if (index < 0) index += n;  // levels are never below 1; keep the lookup safe anyway
    return rows[static_cast<std::size_t>(index)];
}

// Multiplies the base by the factors of the levels before this one, so a row's factor first counts
// on the next level. With base 100 and factors 1.5 and 2, level 3 gives 300; level 1 gives the
// plain base.
float GameConfig::GetMoneyForLevel(int level) const {
    float factor = 1.0f;
    for (int k = 1; k <= level - 1; ++k) factor *= GetLevelConfig(k).moneyPerLevel;
    return factor * MoneyForLevel;
}

float GameConfig::GetLevelCompleteBonus(int level) const {
    return LevelCompleteBonusProgression.GetElement(LevelCompleteBonus, level);
}

void GameConfig::DescribeFields(engine::Schema<GameConfig>& s) {
    s.Field("RootConfig", &GameConfig::RootConfig);
    s.Field("MinWaterLoss", &GameConfig::MinWaterLoss);
    s.Field("RootSpeed", &GameConfig::RootSpeed);
    s.Field("SubrootConfig", &GameConfig::SubrootConfig);
    s.Field("LevelsSet", &GameConfig::LevelsSet);
    s.Field("MoneyForLevel", &GameConfig::MoneyForLevel);
    s.Field("LevelCompleteBonus", &GameConfig::LevelCompleteBonus);
    s.Field("LevelCompleteBonusProgression", &GameConfig::LevelCompleteBonusProgression);
    s.Field("MaxStars", &GameConfig::MaxStars);
    s.Field("IsUpgradingLimited", &GameConfig::IsUpgradingLimited);
    s.Field("TimeAfterTreeGrewUp", &GameConfig::TimeAfterTreeGrewUp);
    s.Field("CameraHeightOnLoad", &GameConfig::CameraHeightOnLoad);
}

void GameConfig::Validate(const engine::LoadContext& ctx) const {
    if (!LevelsSet) ctx.Fail("LevelsSet", "missing level table");
    if (!RootSpeed) ctx.Fail("RootSpeed", "missing range");
    if (MaxStars < 1) ctx.Fail("MaxStars", "must be at least 1");
    if (TimeAfterTreeGrewUp < 0) ctx.Fail("TimeAfterTreeGrewUp", "must not be negative");
    if (!RootConfig.BranchingDistanceCoef || !RootConfig.BranchLengthCoef || !RootConfig.BranchDirectionAngle)
        ctx.Fail("RootConfig", "the branching ranges are required");
    // Rates that divide a duration: zero would make found water or the end-of-run walk never finish.
    if (!(RootConfig.WaterAddingPerSecond > 0)) ctx.Fail("RootConfig.WaterAddingPerSecond", "must be positive");
    // Written as a negated comparison so that NaN is refused along with zero and negatives.
    if (!(RootConfig.FillingUpSpeed > 0)) ctx.Fail("RootConfig.FillingUpSpeed", "must be positive");
    if (!(RootConfig.DrawingWaterPerUnit > 0)) ctx.Fail("RootConfig.DrawingWaterPerUnit", "must be positive");
}

}  // namespace rw
