/*
 * Converts between text and numbers with from_chars and to_chars. Parsing trims blanks and one
 * plus sign, then requires the whole remainder to be a single number. Formatting reads digit
 * limits from the placeholder run, rounds the magnitude as decimal text, trims or pads that text
 * to the limits, and finally adds the sign and the literal characters around the run. The sign is
 * kept apart from the digits throughout, so rounding only ever sees a non-negative number.
 */
#include "debug_ui/DebugNumberText.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace rw {
namespace {
/// Decimals beyond this are not shown, however many placeholders the format has.
constexpr int kMaxDecimals = 9;

std::string_view Trim(std::string_view text) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    return text;
}

/// The text without one leading '+' (from_chars takes only '-').
std::string_view SkipPlus(std::string_view text) {
    // A lone "+" and a text like "+-5" keep their plus, so from_chars rejects them instead of
    // reading the second as -5.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
    return text;
}

bool IsPlaceholder(char c) { return c == '0' || c == '#'; }

/// Significant digits a float is written with before the format rounds it, so 1.005f shows as 1.01
/// and not as the 1.00 its binary value (1.00499999...) would give.
constexpr int kFloatDigits = 7;

/// `magnitude` (not negative) in fixed notation with exactly `decimals` decimals: first taken to
/// kFloatDigits significant digits, then rounded half away from zero ("2.5" in "0" is "3").
std::string FixedDigits(double magnitude, int decimals) {
    char buffer[64];
    // Scientific form puts one digit before the point, so kFloatDigits - 1 decimals give
    // kFloatDigits significant digits in all.
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific, kFloatDigits - 1);
    if (error != std::errc()) return "0";
    // buffer: "d.dddddde±XX"
    const std::string_view text(buffer, static_cast<std::size_t>(end - buffer));
    const std::size_t e = text.find('e');
    std::string mantissa;
    for (char c : text.substr(0, e))
        if (c != '.') mantissa += c;
    int exponent = 0;
    // to_chars writes a positive exponent as "e+02", and from_chars would stop at that plus.
    const std::string_view power = SkipPlus(text.substr(e + 1));
    std::from_chars(power.data(), power.data() + power.size(), exponent);

    // Integer digits and all decimals of the significant digits.
    const int integerDigits = exponent + 1;
    std::string integer;
    std::string fraction;
    // Below 1 the zeros after the point must be put back: 0.05 has mantissa "5000000" and exponent
    // -2, so integerDigits is -1 and the fraction becomes "05000000".
    if (integerDigits <= 0) {
        integer = "0";
        fraction = std::string(static_cast<std::size_t>(-integerDigits), '0') + mantissa;
    } else if (integerDigits >= static_cast<int>(mantissa.size())) {
        // Digits past the significant ones become zeros: 12345678 has mantissa "1234568" and eight
        // integer digits, giving "12345680".
        integer = mantissa + std::string(static_cast<std::size_t>(integerDigits) - mantissa.size(), '0');
    } else {
        integer = mantissa.substr(0, static_cast<std::size_t>(integerDigits));
        fraction = mantissa.substr(static_cast<std::size_t>(integerDigits));
    }
    const auto kept = static_cast<std::size_t>(decimals);
    // Rounding half away from zero needs only the first dropped digit. It must be read before the
    // resize cuts it off.
    const bool roundUp = fraction.size() > kept && fraction[kept] >= '5';
    fraction.resize(kept, '0');
    if (roundUp) {
        // The carry runs over integer and fraction as one string. For 9.996 with two decimals,
        // "999" turns into "000" and gains a leading 1; integer is widened to two characters so
        // that the split of "1000" gives "10" and "00".
        std::string digits = integer + fraction;
        std::size_t i = digits.size();
        while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
        if (i == 0) {
            digits.insert(digits.begin(), '1');
            integer.insert(integer.begin(), '0');  // one integer digit more
        } else {
            ++digits[i - 1];
        }
        integer = digits.substr(0, integer.size());
        fraction = digits.substr(integer.size());
    }
    // An all-zero integer part makes the search return npos; the minimum then keeps its last
    // digit, so zero stays "0".
    const std::size_t leading = std::min(integer.find_first_not_of('0'), integer.size() - 1);
    integer.erase(0, leading);
    return fraction.empty() ? integer : integer + "." + fraction;
}
}  // namespace

std::optional<int> DebugNumberText::ParseInt(std::string_view text) {
    text = SkipPlus(Trim(text));
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Comparing `end` with the end of the text refuses trailing characters: "12.5" and "12a" both
    // stop early and fail. A number outside int range fails through `error`.
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

std::optional<float> DebugNumberText::ParseFloat(std::string_view text) {
    text = SkipPlus(Trim(text));
    if (text.empty()) return std::nullopt;
    float value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars itself accepts "inf" and "nan", so the finite check is what turns them away.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::string DebugNumberText::ToText(int value) { return std::to_string(value); }

std::string DebugNumberText::ToText(float value) {
    char buffer[64];
    // Without a format argument to_chars picks the shorter of fixed and scientific notation, so
    // 1e20f becomes "1e+20", which ParseFloat can read back.
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (error != std::errc()) return "0";
    return std::string(buffer, end);
}

std::string DebugNumberText::Format(float value, std::string_view format) {
    if (format.empty()) return ToText(value);
    // The placeholders form one run: integer placeholders, then "." and decimal ones.
    std::size_t first = 0;
    while (first < format.size() && !IsPlaceholder(format[first]) && format[first] != '.') ++first;
    std::size_t last = first;
    int minInteger = 0;
    int minDecimals = 0;
    int maxDecimals = 0;
    bool inDecimals = false;
    // A second point or any other character ends the run; everything from there on is copied as
    // literal text, even later placeholders.
    for (; last < format.size(); ++last) {
        const char c = format[last];
        if (c == '.' && !inDecimals) {
            inDecimals = true;
        } else if (IsPlaceholder(c)) {
            if (!inDecimals) {
                minInteger += c == '0' ? 1 : 0;
            } else {
                ++maxDecimals;
                // A "0" also makes the "#" decimals before it required, so "0.#0" always shows two
                // decimals.
                if (c == '0') minDecimals = maxDecimals;
            }
        } else {
            break;
        }
    }
    maxDecimals = std::min(maxDecimals, kMaxDecimals);
    minDecimals = std::min(minDecimals, maxDecimals);

    // Infinity and NaN are shown as zero, since FixedDigits expects an ordinary digit mantissa.
    const double number = std::isfinite(value) ? static_cast<double>(value) : 0.0;
    std::string digits = FixedDigits(std::fabs(number), maxDecimals);

    std::size_t point = digits.find('.');
    if (point != std::string::npos) {
        // Optional decimals ('#') drop their trailing zeros, and the point goes with the last one.
        std::size_t keep = digits.size();
        while (keep > point + 1 + static_cast<std::size_t>(minDecimals) && digits[keep - 1] == '0') --keep;
        if (keep == point + 1) keep = point;
        digits.resize(keep);
    }
    point = digits.find('.');
    std::string integer = digits.substr(0, point);
    const std::string decimals = point == std::string::npos ? std::string() : digits.substr(point);
    // With no "0" before the point the zero is dropped: 0.5 in "#.##" gives ".5".
    if (integer == "0" && minInteger == 0) integer.clear();
    if (static_cast<int>(integer.size()) < minInteger)
        integer.insert(0, static_cast<std::size_t>(minInteger) - integer.size(), '0');

    // Judged on the rounded digits, so -0.001 in "0.00" shows "0.00" without a minus sign.
    const bool isZero =
        integer.find_first_not_of('0') == std::string::npos && decimals.find_first_not_of("0.") == std::string::npos;
    std::string text(format.substr(0, first));
    // The sign follows the literal prefix: -3 in "x0" gives "x-3".
    if (number < 0 && !isZero) text += '-';
    text += integer;
    text += decimals;
    // Zero in "#" has lost all its digits by now; one is put back so that the number does not
    // vanish.
    if (integer.empty() && decimals.empty()) text += '0';
    text += format.substr(last);
    return text;
}

}  // namespace rw
