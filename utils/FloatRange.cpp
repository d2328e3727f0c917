#include "utils/FloatRange.hpp"

#include <charconv>
#include <cmath>

#include "engine/core/Settings.hpp"
#include "utils/Random.hpp"

namespace rw {
namespace {

// Shortest text that reads back as the same float, independent of the locale; plain digits for
// everyday magnitudes, an exponent only for very large or very small ones.
std::string FloatText(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    const float magnitude = std::fabs(value);
    const bool plain = magnitude == 0.0f || (magnitude >= 1e-5f && magnitude < 1e15f);
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value,
                                      plain ? std::chars_format::fixed : std::chars_format::scientific);
    return std::string(text, result.ptr);
}

}  // namespace

float FloatRange::Rand() const { return Random::Range(Min, Max); }

float FloatRange::Clamp(float value) const {
    if (value < Min) return Min;
    if (value > Max) return Max;
    return value;
}

std::string FloatRange::ToString() const { return "[" + FloatText(Min) + " : " + FloatText(Max) + "]"; }

void FloatRange::DescribeFields(engine::Schema<FloatRange>& s) {
    s.Field("Min", &FloatRange::Min);
    s.Field("Max", &FloatRange::Max);
}

}  // namespace rw
