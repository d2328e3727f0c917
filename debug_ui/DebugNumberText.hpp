// Number text of the debug panel: parsing what the developer types and showing values, always with
// "." as the decimal mark whatever the process locale.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace rw {

class DebugNumberText {
public:
    DebugNumberText() = delete;

    /// A whole number in int range: optional surrounding spaces and sign, digits only ("42", "-7").
    static std::optional<int> ParseInt(std::string_view text);
    /// A finite decimal number ("1.5", "-.25", "3e2"); "inf", "nan" and out-of-range values fail.
    static std::optional<float> ParseFloat(std::string_view text);
    /// The default text form: "42", "2.5" (the shortest text that reads back as the same float).
    static std::string ToText(int value);
    static std::string ToText(float value);
    /// `value` in a custom format of digit placeholders: "0" a digit always shown, "#" a digit shown
    /// when significant, one "." for the decimals; other characters are copied ("0.000" gives
    /// "3.000", "0.#" gives "2.5" or "3", "x0" gives "x3"). An empty format gives ToText.
    static std::string Format(float value, std::string_view format);
};

}  // namespace rw
