#include "utils/PelnorExtensions.hpp"

#include "engine/content/Localization.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Scene.hpp"

namespace rw::PelnorExtensions {
namespace {

constexpr float kThousand = 1000.0f;
constexpr float kMillion = 1000000.0f;
constexpr float kBillion = 1000000000.0f;

// Float to int, truncated toward zero; out-of-range values are held at the int limits and NaN gives 0,
// so a huge or broken amount can never wrap around into a negative price.
int TruncateToInt(float value) {
    if (std::isnan(value)) return 0;
    if (value >= 2147483648.0f) return std::numeric_limits<int>::max();
    if (value < -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

// The number with at most one decimal digit, truncated: 12.05 → "12", 999.99 → "999.9".
std::string ToCustomString(float number) {
    const float whole = std::floor(number);
    std::string text = std::to_string(TruncateToInt(whole));
    const float fraction = number - whole;
    // A tiny negative number leaves a fraction that rounds to 1.0; keep the digit a digit.
    const int tenth = std::min(TruncateToInt(std::floor(fraction * 10.0f)), 9);
    if (tenth <= 0) return text;
    text += '.';
    text += static_cast<char>('0' + tenth);
    return text;
}

// 5 × 10^(e − 3) for the first e in 3..11 with number < 10^e.
int CurrencyStep(int number) {
    int e = 3;
    while (e < 11 && static_cast<double>(number) >= std::pow(10.0, e)) ++e;
    return TruncateToInt(5.0f * std::pow(10.0f, static_cast<float>(e - 3)));
}

float RoundHalfToEven(float q) {
    const float down = std::floor(q);
    const float rest = q - down;
    if (rest < 0.5f) return down;
    if (rest > 0.5f) return down + 1.0f;
    return std::fmod(down, 2.0f) == 0.0f ? down : down + 1.0f;
}

constexpr std::string_view kThousandsKey = "number.thousands";
constexpr std::string_view kUnitsKey = "number.units";

// One "threshold suffix" pair of the locale table's "number.units" ("1000 K 1000000 M 1000000000 B"),
// read from `at` on; nothing is allocated.
enum class UnitRead { Pair, End, Malformed };
UnitRead ReadUnit(std::string_view units, std::size_t& at, double& threshold, std::string_view& suffix) {
    while (at < units.size() && units[at] == ' ') ++at;
    if (at >= units.size()) return UnitRead::End;
    const std::size_t digits = at;
    threshold = 0;
    while (at < units.size() && units[at] >= '0' && units[at] <= '9') threshold = threshold * 10 + (units[at++] - '0');
    if (at == digits) return UnitRead::Malformed;
    while (at < units.size() && units[at] == ' ') ++at;
    const std::size_t start = at;
    while (at < units.size() && units[at] != ' ') ++at;
    if (start == at || (units[start] >= '0' && units[start] <= '9')) return UnitRead::Malformed;
    suffix = units.substr(start, at - start);
    return UnitRead::Pair;
}

}  // namespace

bool IsValidShortUnits(std::string_view units) {
    std::size_t at = 0;
    double threshold = 0, last = 0;
    std::string_view suffix;
    int pairs = 0;
    for (;;) {
        switch (ReadUnit(units, at, threshold, suffix)) {
            case UnitRead::End: return pairs > 0;
            case UnitRead::Malformed: return false;
            case UnitRead::Pair:
                if (threshold <= last) return false;  // ascending, and never 0
                last = threshold;
                ++pairs;
        }
    }
}

std::string ToShortString(float number) {
    if (engine::Localization::Has(kUnitsKey)) {
        // The largest unit whose threshold the number reaches; the plain number below the first.
        const std::string_view units = engine::Localization::Text(kUnitsKey);
        std::size_t at = 0;
        double threshold = 0, unit = 0;
        std::string_view suffix, unitSuffix;
        while (ReadUnit(units, at, threshold, suffix) == UnitRead::Pair && static_cast<double>(number) >= threshold) {
            unit = threshold;
            unitSuffix = suffix;
        }
        if (unit <= 0) return ToCustomString(number);
        std::string text = ToCustomString(number / static_cast<float>(unit));
        text += unitSuffix;
        return text;
    }
    if (number < kThousand) return ToCustomString(number);
    if (number < kMillion) {
        // The thousands suffix is the language's; "千" when the locale table has none.
        const std::string_view suffix = engine::Localization::Has(kThousandsKey)
                                            ? engine::Localization::Text(kThousandsKey)
                                            : std::string_view("千");
        return ToCustomString(number / kThousand) + std::string(suffix);
    }
    if (number < kBillion) return ToCustomString(number / kMillion) + "M";
    return ToCustomString(number / kBillion) + "B";
}

std::string ToShortString(int number) { return ToShortString(static_cast<float>(number)); }

std::string ToShortStringInteger(float number) { return ToShortString(static_cast<float>(TruncateToInt(number))); }

int CeilAsCurrency(int number) { return Ceil(number, CurrencyStep(number)); }

int CeilAsCurrency(float number) { return CeilAsCurrency(TruncateToInt(number)); }

int RoundAsCurrency(int number) { return Round(number, CurrencyStep(number)); }

int RoundAsCurrency(float number) { return RoundAsCurrency(TruncateToInt(number)); }

int Round(int number, int step) {
    const float s = static_cast<float>(step);
    return TruncateToInt(RoundHalfToEven(static_cast<float>(number) / s) * s);
}

int Ceil(int number, int step) {
    const float s = static_cast<float>(step);
    return TruncateToInt(std::ceil(static_cast<float>(number) / s) * s);
}

float Remap(float value, const FloatRange& range1, const FloatRange& range2) {
    return range2.Min + (value - range1.Min) / (range1.Max - range1.Min) * (range2.Max - range2.Min);
}

float Remap(float value, float from1, float to1, float from2, float to2) {
    return (value - from1) / (to1 - from1) * (to2 - from2) + from2;
}

float Sqrt(float number) { return std::sqrt(number); }

float Sqw(float number) { return number * number; }

float Cub(float number) { return number * number * number; }

void Activate(engine::GameObject& object) { object.SetActive(true); }

void Deactivate(engine::GameObject& object) { object.SetActive(false); }

void DestroyChildren(engine::Transform& parent) {
    for (engine::Transform* child : parent.Children()) parent.object().scene().Destroy(&child->object());
}

}  // namespace rw::PelnorExtensions
