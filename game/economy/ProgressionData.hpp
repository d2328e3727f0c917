// An arithmetic or geometric progression: the level-complete bonus over the levels, and the value
// and price of every upgrade level.
#pragma once

#include "engine/content/NamedEnumCodec.hpp"
#include "engine/core/Settings.hpp"

namespace rw {

enum class ProgressionType { Arithmetic = 0, Geometric = 1 };

/// Content writes the type by name: "Type": "Geometric".
inline constexpr engine::ui::NamedEnumValue<ProgressionType> kProgressionTypeNames[] = {
    {"Arithmetic", ProgressionType::Arithmetic},
    {"Geometric", ProgressionType::Geometric},
};

}  // namespace rw

template <>
struct engine::FieldCodec<rw::ProgressionType>
    : engine::ui::NamedEnumCodec<rw::ProgressionType, rw::kProgressionTypeNames> {};

namespace rw {

struct ProgressionData {
    ProgressionType Type = ProgressionType::Arithmetic;
    float Difference = 0.0f;  // common difference of the arithmetic form
    float Ratio = 1.0f;       // common ratio of the geometric form

    bool IsArithmetic() const { return Type == ProgressionType::Arithmetic; }
    /// Element `n` (counted from 1) of the progression whose first element is `a`; n below 1 extends
    /// the same formula backwards.
    float GetElement(float a, int n) const;

    static void DescribeFields(engine::Schema<ProgressionData>& s);
};

}  // namespace rw
