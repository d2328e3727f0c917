// Floating-point text conversions with the results of std::to_chars / std::from_chars, built on the C
// library's printf and strtod. The browser build's C++ library (libc++ 13) has only the integer
// overloads; <charconv> beside this file adds these as the float and double ones there. Written
// without anything of that library's own, so the desktop tests can compare it with the real thing.
//
// Shortest forms search the fewest significant digits that read back as the same value, as
// to_chars does, and lay them out in fixed or scientific notation themselves (printf's %f would
// print the binary value's full decimal expansion instead).
#pragma once

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace rw_float_chars {

enum class Format { Shortest, Fixed, Scientific, General };

struct ToResult {
    char* ptr;
    std::errc ec;
};
struct FromResult {
    const char* ptr;
    std::errc ec;
};

namespace detail {

template <typename T>
T Parse(const char* text, char** end) {
    if constexpr (sizeof(T) == sizeof(float))
        return std::strtof(text, end);
    else
        return std::strtod(text, end);
}

inline ToResult Copy(char* first, char* last, const std::string& text) {
    if (static_cast<std::size_t>(last - first) < text.size()) return {last, std::errc::value_too_large};
    // NOLINTNEXTLINE(bugprone-not-null-terminated-result): as to_chars, no terminator
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), std::errc{}};
}

/// The fewest significant digits of a finite, positive value that read back as it, and the power of
/// ten of the first one: value ≈ 0.d₁d₂… × 10^(exponent + 1).
template <typename T>
void ShortestDigits(T value, std::string& digits, int& exponent) {
    char text[64];
    const int maxPrecision = sizeof(T) == sizeof(float) ? 9 : 17;
    for (int precision = 0; precision < maxPrecision; ++precision) {
        std::snprintf(text, sizeof text, "%.*e", precision, static_cast<double>(value));
        if (Parse<T>(text, nullptr) == value) break;
    }
    digits.clear();
    const char* p = text;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') digits.push_back(*p);
    exponent = std::atoi(p + 1);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
}

inline std::string WholeText(double value) {
    char text[400];
    std::snprintf(text, sizeof text, "%.0f", value);
    return text;
}

inline std::string FixedText(const std::string& digits, int exponent) {
    std::string out;
    if (exponent < 0) {
        out = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    } else if (static_cast<int>(digits.size()) <= exponent + 1) {
        out = digits + std::string(static_cast<std::size_t>(exponent + 1) - digits.size(), '0');
    } else {
        out = digits.substr(0, static_cast<std::size_t>(exponent + 1)) + "." +
              digits.substr(static_cast<std::size_t>(exponent + 1));
    }
    return out;
}

inline std::string ScientificText(const std::string& digits, int exponent) {
    std::string out = digits.substr(0, 1);
    if (digits.size() > 1) out += "." + digits.substr(1);
    char tail[16];
    std::snprintf(tail, sizeof tail, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    return out + tail;
}

}  // namespace detail

template <typename T>
ToResult ToChars(char* first, char* last, T value, Format format = Format::Shortest) {
    if (std::isnan(value)) return detail::Copy(first, last, std::signbit(value) ? "-nan" : "nan");
    std::string sign = std::signbit(value) ? "-" : "";
    if (std::isinf(value)) return detail::Copy(first, last, sign + "inf");
    const T magnitude = std::fabs(value);
    if (magnitude == 0) return detail::Copy(first, last, sign + (format == Format::Scientific ? "0e+00" : "0"));
    std::string digits;
    int exponent = 0;
    detail::ShortestDigits(magnitude, digits, exponent);
    // A whole number is written with all its digits, exactly (there is no shorter fixed text of it).
    const std::string fixed = exponent + 1 >= static_cast<int>(digits.size())
                                  ? detail::WholeText(static_cast<double>(magnitude))
                                  : detail::FixedText(digits, exponent);
    const std::string scientific = detail::ScientificText(digits, exponent);
    switch (format) {
        case Format::Fixed: return detail::Copy(first, last, sign + fixed);
        case Format::Scientific: return detail::Copy(first, last, sign + scientific);
        case Format::General: {
            // %g's choice between the two at its default precision of 6, with the shortest digits.
            return detail::Copy(first, last, sign + (exponent >= -4 && exponent < 6 ? fixed : scientific));
        }
        case Format::Shortest: break;
    }
    return detail::Copy(first, last, sign + (scientific.size() < fixed.size() ? scientific : fixed));
}

/// With a precision: printf's own rounding (%f, %e, %g), which is what to_chars does too.
template <typename T>
ToResult ToChars(char* first, char* last, T value, Format format, int precision) {
    if (std::isnan(value)) return detail::Copy(first, last, std::signbit(value) ? "-nan" : "nan");
    if (std::isinf(value)) return detail::Copy(first, last, std::signbit(value) ? "-inf" : "inf");
    if (precision < 0) precision = 6;
    const char* conversion = format == Format::Fixed ? "%.*f" : format == Format::Scientific ? "%.*e" : "%.*g";
    const int needed = std::snprintf(nullptr, 0, conversion, precision, static_cast<double>(value));
    std::string text(static_cast<std::size_t>(needed) + 1, '\0');
    std::snprintf(text.data(), text.size(), conversion, precision, static_cast<double>(value));
    text.resize(static_cast<std::size_t>(needed));
    return detail::Copy(first, last, text);
}

/// Reads a number the way from_chars does in its general format: an optional minus (no plus, no
/// spaces), digits with an optional point and exponent, or inf / infinity / nan; no hex.
template <typename T>
FromResult FromChars(const char* first, const char* last, T& value) {
    const char* p = first;
    if (p != last && *p == '-') ++p;
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    const auto lower = [](char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); };
    const auto startsWith = [&](const char* from, const char* word) {
        for (; *word; ++word, ++from)
            if (from == last || lower(*from) != *word) return false;
        return true;
    };
    std::string text(first, p);
    if (startsWith(p, "inf") || startsWith(p, "nan")) {
        const char* end = p + (startsWith(p, "infinity") ? 8 : 3);
        text.append(p, end);
        value = detail::Parse<T>(text.c_str(), nullptr);
        return {end, std::errc{}};
    }
    const char* digitsStart = p;
    while (p != last && isDigit(*p)) ++p;
    bool any = p != digitsStart;
    if (p != last && *p == '.') {
        ++p;
        const char* fraction = p;
        while (p != last && isDigit(*p)) ++p;
        any = any || p != fraction;
    }
    if (!any) return {first, std::errc::invalid_argument};
    if (p != last && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        if (q != last && (*q == '+' || *q == '-')) ++q;
        if (q != last && isDigit(*q)) {
            while (q != last && isDigit(*q)) ++q;
            p = q;
        }
    }
    text.append(digitsStart, p);
    errno = 0;
    const T parsed = detail::Parse<T>(text.c_str(), nullptr);
    if (errno == ERANGE) return {p, std::errc::result_out_of_range};
    value = parsed;
    return {p, std::errc{}};
}

}  // namespace rw_float_chars
