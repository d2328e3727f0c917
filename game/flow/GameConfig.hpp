// The game-wide configuration asset: root tuning, money rules, star count, timings, level table.
#pragma once

#include <memory>

#include "game/economy/ProgressionData.hpp"
#include "game/level/LevelsSet.hpp"
#include "game/root/RootConfig.hpp"
#include "utils/FloatRange.hpp"

namespace rw {

struct GameConfig {
    rw::RootConfig RootConfig;                       // tuning of the player root
    float MinWaterLoss = 0;                          // lower limit of the reported water loss
    std::shared_ptr<FloatRange> RootSpeed;           // range the root speed is clamped into
    rw::SubrootConfig SubrootConfig;                 // tuning of the side roots
    std::shared_ptr<const rw::LevelsSet> LevelsSet;  // the level table
    float MoneyForLevel = 0;                         // money of level 1 for a run to full depth
    float LevelCompleteBonus = 0;                    // first element of the level-complete bonus
    ProgressionData LevelCompleteBonusProgression;
    int MaxStars = 0;                 // stars a level can give
    bool IsUpgradingLimited = false;  // carried by the asset; nothing reads it
    float TimeAfterTreeGrewUp = 0;    // s between the tree's end of growth and the end of the run
    int CameraHeightOnLoad = 0;       // camera height of the start-screen entry and of the return

    /// Row of `level` (counted from 1), wrapping around the table.
    const LevelConfigPair& GetLevelConfig(int level) const;
    /// MoneyForLevel times the moneyPerLevel of every level row before `level`.
    float GetMoneyForLevel(int level) const;
    float GetLevelCompleteBonus(int level) const;

    static void DescribeFields(engine::Schema<GameConfig>& s);
    void Validate(const engine::LoadContext& ctx) const;
};

}  // namespace rw
