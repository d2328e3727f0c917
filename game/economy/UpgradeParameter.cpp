/*
 * Derives the value and price of an upgrade level from two progressions, storing no table of
 * levels. Every query passes through ValidateLevel, so a level out of range ends in an exception
 * and not in an extrapolated number.
 */
#include "game/economy/UpgradeParameter.hpp"

#include <stdexcept>
#include <string>

#include "utils/PelnorExtensions.hpp"

namespace rw {

void UpgradeParameter::ValidateLevel(int level, int min) const {
    if (level >= min && (!IsLimited || level <= MaxLevel)) return;
    std::string text = "Invalid level '" + std::to_string(level) + "'. Must be ";
    if (IsLimited)
        text += "in range [" + std::to_string(min) + ", " + std::to_string(MaxLevel) + "]";
    else
        text += "more than " + std::to_string(min);
    throw std::out_of_range(text);
}

UpgradeLevel UpgradeParameter::GetLevel(int level) const {
    // The minimum is 2 because level 1 is the starting level and has no price.
    ValidateLevel(level, 2);
    // The shift by one makes level 2 the first priced element: with a start cost of 100 and a
    // ratio of 1.5, level 2 costs 100 and level 4 costs 225, before rounding.
    const float cost = _costProgression.GetElement(static_cast<float>(_startCost), level - 1);
    return UpgradeLevel(GetLevelValue(level), PelnorExtensions::CeilAsCurrency(cost));
}

float UpgradeParameter::GetLevelValue(int level) const {
    ValidateLevel(level, 1);
    return _valueProgression.GetElement(BaseValue, level);
}

void UpgradeParameter::DescribeFields(engine::Schema<UpgradeParameter>& s) {
    s.Field("_valueProgression", &UpgradeParameter::_valueProgression);
    s.Field("_costProgression", &UpgradeParameter::_costProgression);
    s.Field("_startCost", &UpgradeParameter::_startCost);
    s.Field("BaseValue", &UpgradeParameter::BaseValue);
    s.Field("IsLimited", &UpgradeParameter::IsLimited);
    s.Field("MaxLevel", &UpgradeParameter::MaxLevel);
}

void UpgradeParameter::Validate(const engine::LoadContext& ctx) const {
    if (_startCost < 0) ctx.Fail("_startCost", "must not be negative");
    if (IsLimited && MaxLevel < 1) ctx.Fail("MaxLevel", "a limited parameter needs a highest level of 1 or more");
}

}  // namespace rw
