#include "game/flow/GameConfig.hpp"

#include <string>
#include <utility>

namespace rw {

const LevelConfigPair& GameConfig::GetLevelConfig(int level) const {
    const auto& rows = LevelsSet->Levels;
    const int n = static_cast<int>(rows.size());
    int index = (level - 1) % n;
    if (index < 0) index += n;  // levels are never below 1; keep the lookup safe anyway
    return rows[static_cast<std::size_t>(index)];
}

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
    // Kept in the format, read by nothing yet: each upgrade's own IsLimited and MaxLevel decide its top.
    s.Field("IsUpgradingLimited", &GameConfig::IsUpgradingLimited);
    s.Field("TimeAfterTreeGrewUp", &GameConfig::TimeAfterTreeGrewUp);
    s.Field("CameraHeightOnLoad", &GameConfig::CameraHeightOnLoad);
}

namespace {

std::string Number(float value) {
    std::string text = std::to_string(value);
    while (text.size() > 1 && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

// Values that would make the game unplayable (a root that grows upwards, a wait that never ends) are
// refused here, naming the field, rather than showing up as runs that end at depth 0.
void RequireNotNegative(const engine::LoadContext& ctx, const std::string& field, float value) {
    if (!(value >= 0)) ctx.Fail(field, "must not be negative, found " + Number(value));
}

void RequireOrdered(const engine::LoadContext& ctx, const std::string& field, const FloatRange& range) {
    if (!(range.Min <= range.Max)) ctx.Fail(field, "Min " + Number(range.Min) + " exceeds Max " + Number(range.Max));
}

}  // namespace

void GameConfig::Validate(const engine::LoadContext& ctx) const {
    if (!LevelsSet) ctx.Fail("LevelsSet", "missing level table");
    if (!RootSpeed) ctx.Fail("RootSpeed", "missing range");
    RequireOrdered(ctx, "RootSpeed", *RootSpeed);
    RequireNotNegative(ctx, "RootSpeed.Min", RootSpeed->Min);
    if (!(RootSpeed->Max > 0)) ctx.Fail("RootSpeed.Max", "must be positive, found " + Number(RootSpeed->Max));
    RequireNotNegative(ctx, "MinWaterLoss", MinWaterLoss);
    RequireNotNegative(ctx, "MoneyForLevel", MoneyForLevel);
    if (MaxStars < 1) ctx.Fail("MaxStars", "must be at least 1");
    if (TimeAfterTreeGrewUp < 0) ctx.Fail("TimeAfterTreeGrewUp", "must not be negative");
    if (!RootConfig.BranchingDistanceCoef || !RootConfig.BranchLengthCoef || !RootConfig.BranchDirectionAngle)
        ctx.Fail("RootConfig", "the branching ranges are required");
    RequireOrdered(ctx, "RootConfig.BranchingDistanceCoef", *RootConfig.BranchingDistanceCoef);
    RequireOrdered(ctx, "RootConfig.BranchLengthCoef", *RootConfig.BranchLengthCoef);
    RequireOrdered(ctx, "RootConfig.BranchDirectionAngle", *RootConfig.BranchDirectionAngle);
    RequireNotNegative(ctx, "RootConfig.BranchingDistanceCoef.Min", RootConfig.BranchingDistanceCoef->Min);
    RequireNotNegative(ctx, "RootConfig.BranchLengthCoef.Min", RootConfig.BranchLengthCoef->Min);
    const std::pair<const char*, float> notNegative[] = {
        {"RootConfig.StartWaterAmount", RootConfig.StartWaterAmount},
        {"RootConfig.MinWaitTimeForFillingUp", RootConfig.MinWaitTimeForFillingUp},
        {"RootConfig.PoisonedLosingCoeff", RootConfig.PoisonedLosingCoeff},
        {"RootConfig.PoisonActingTime", RootConfig.PoisonActingTime},
        {"RootConfig.LengthToWidth", RootConfig.LengthToWidth},
        {"RootConfig.TimeBeforeShake", RootConfig.TimeBeforeShake},
        {"RootConfig.ShakeDuration", RootConfig.ShakeDuration},
        {"RootConfig.ShakeStrength", RootConfig.ShakeStrength},
        {"RootConfig.StepSoundPlayingDeltaLength", RootConfig.StepSoundPlayingDeltaLength},
        {"RootConfig.MinGrowingSoundPitchingDuration", RootConfig.MinGrowingSoundPitchingDuration},
        {"RootConfig.MaxFillingUpTime", RootConfig.MaxFillingUpTime},
    };
    for (const auto& [field, value] : notNegative) RequireNotNegative(ctx, field, value);
    // Rates that divide a duration: zero would make found water or the end-of-run walk never finish.
    if (!(RootConfig.WaterAddingPerSecond > 0)) ctx.Fail("RootConfig.WaterAddingPerSecond", "must be positive");
    if (!(RootConfig.FillingUpSpeed > 0)) ctx.Fail("RootConfig.FillingUpSpeed", "must be positive");
    if (!(RootConfig.DrawingWaterPerUnit > 0)) ctx.Fail("RootConfig.DrawingWaterPerUnit", "must be positive");
    // Side roots grow at the root's speed times this: at zero every one of them stalls where it starts.
    if (!(RootConfig.SubrootSpeed > 0)) ctx.Fail("RootConfig.SubrootSpeed", "must be positive");
}

}  // namespace rw
