/*
 * Converts between text and numbers with from_chars and to_chars, which ignore the process locale.
 * Parsing trims the text, drops one plus sign, then demands that the number use up everything
 * left, so a partly numeric entry yields no value. Formatting reads a pattern once for its digit
 * counts, rounds the magnitude to the most decimals allowed, then trims or pads the digits and
 * puts the sign and literal text back around them.
 */
#include "debug_ui/DebugNumberText.hpp"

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
    // "+-5" keeps its plus, so from_chars rejects it instead of reading -5; a lone "+" fails the
    // same way.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
    return text;
}

bool IsPlaceholder(char c) { return c == '0' || c == '#'; }
}  // namespace

std::optional<int> DebugNumberText::ParseInt(std::string_view text) {
    text = SkipPlus(Trim(text));
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check refuses trailing text: "12a" stops at the "a". A number outside int range
    // comes back as an error, not a clamped value.
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

std::optional<float> DebugNumberText::ParseFloat(std::string_view text) {
    text = SkipPlus(Trim(text));
    if (text.empty()) return std::nullopt;
    float value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars accepts "inf" and "nan" as valid floats, so only the finite check turns them
    // away.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::string DebugNumberText::ToText(int value) { return std::to_string(value); }

std::string DebugNumberText::ToText(float value) {
    char buffer[64];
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
    // A second "." ends the run and starts the literal suffix: "0.0.0" shows 2.5 as "2.5.0".
    for (; last < format.size(); ++last) {
        const char c = format[last];
        if (c == '.' && !inDecimals) {
            inDecimals = true;
        } else if (IsPlaceholder(c)) {
            if (!inDecimals) {
                minInteger += c == '0' ? 1 : 0;
            } else {
                ++maxDecimals;
                // A "0" also makes each "#" before it required, so "0.#0" has a minimum of two
                // decimals.
                if (c == '0') minDecimals = maxDecimals;
            }
        } else {
            break;
        }
    }
    maxDecimals = std::min(maxDecimals, kMaxDecimals);
    minDecimals = std::min(minDecimals, maxDecimals);

    // Room for the longest case: 39 integer digits of the largest float, the point and
    // kMaxDecimals decimals.
    char buffer[128];
    const double number = std::isfinite(value) ? static_cast<double>(value) : 0.0;
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, std::fabs(number), std::chars_format::fixed, maxDecimals);
    std::string digits = error == std::errc() ? std::string(buffer, end) : std::string("0");

    std::size_t point = digits.find('.');
    if (point != std::string::npos) {
        // Optional decimals ('#') drop their trailing zeros, and the point goes with the last one.
        std::size_t keep = digits.size();
        while (keep > point + 1 + static_cast<std::size_t>(minDecimals) && digits[keep - 1] == '0') --keep;
        if (keep == point + 1) keep = point;
        digits.resize(keep);
    }
    // Searched again because trimming may have removed the point.
    point = digits.find('.');
    std::string integer = digits.substr(0, point);
    const std::string decimals = point == std::string::npos ? std::string() : digits.substr(point);
    // With no "0" before the point, "#.##" shows 0.5 as ".5".
    if (integer == "0" && minInteger == 0) integer.clear();
    if (static_cast<int>(integer.size()) < minInteger) integer.insert(0, static_cast<std::size_t>(minInteger) - integer.size(), '0');

    // Judged on the rounded digits, so -0.04 in "0.0" shows "0.0" without a minus.
    const bool isZero = integer.find_first_not_of('0') == std::string::npos &&
                        decimals.find_first_not_of("0.") == std::string::npos;
    std::string text(format.substr(0, first));
    if (number < 0 && !isZero) text += '-';
    text += integer;
    text += decimals;
    // Zero in "#" has lost all its digits by now; one is put back so the number stays visible.
    if (integer.empty() && decimals.empty()) text += '0';
    text += format.substr(last);
    return text;
}

}  // namespace rw
