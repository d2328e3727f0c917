/*
 * Computes any element directly from the first one, without stepping through those between.
 */
#include "game/economy/ProgressionData.hpp"

#include <cmath>

namespace rw {

float ProgressionData::GetElement(float a, int n) const {
    // With a = 10 and n = 3, a ratio of 2 gives 40.
    if (Type == ProgressionType::Geometric) return std::pow(Ratio, static_cast<float>(n - 1)) * a;
    return Difference * static_cast<float>(n - 1) + a;
}

void ProgressionData::DescribeFields(engine::Schema<ProgressionData>& s) {
    s.Field("Type", &ProgressionData::Type);
    s.Field("Difference", &ProgressionData::Difference);
    s.Field("Ratio", &ProgressionData::Ratio);
}

}  // namespace rw
