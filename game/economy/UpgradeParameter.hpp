// Configuration of one upgradable root parameter: its value and price over the levels.
#pragma once

#include "game/economy/ProgressionData.hpp"

namespace rw {

struct UpgradeLevel {
    float Value = 0.0f;
    int Cost = 0;
    UpgradeLevel() = default;
    UpgradeLevel(float value, int cost) : Value(value), Cost(cost) {}
};

struct UpgradeParameter {
    ProgressionData _valueProgression;  // value over the levels
    ProgressionData _costProgression;   // price over the levels
    int _startCost = 0;                 // first element of the price progression
    float BaseValue = 0.0f;             // value at level 1
    bool IsLimited = false;             // whether there is a highest level
    int MaxLevel = 0;                   // the highest level when limited

    bool IsValueArithmetic() const { return _valueProgression.IsArithmetic(); }
    /// Value and price of `level` (2 or more; level 1 is never bought). Throws std::out_of_range.
    UpgradeLevel GetLevel(int level) const;
    /// Value of `level` (1 or more). Throws std::out_of_range.
    float GetLevelValue(int level) const;

    static void DescribeFields(engine::Schema<UpgradeParameter>& s);
    void Validate(const engine::LoadContext& ctx) const;

private:
    void ValidateLevel(int level, int min) const;
};

}  // namespace rw
