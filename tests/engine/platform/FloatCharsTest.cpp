// The browser build's float to_chars / from_chars (printf and strtod underneath) must give what the
// desktop's standard library gives: saves, preferences and content round-trip numbers through them.
#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/platform/web/compat/FloatChars.hpp"

namespace {

using rw_float_chars::Format;

// Runs rw_float_chars and the standard library side by side and demands equal results. Samples
// supplies the numbers, Ours and Theirs turn one number into text through each library, and
// CompareFormats compares the two texts over formats and precisions. CompareReading goes the other
// way: both libraries parse the same string and must agree on error, stopping point and value. The
// last test needs no reference, since it writes a float and reads it back.
std::chars_format Std(Format f) {
    return f == Format::Fixed        ? std::chars_format::fixed
           : f == Format::Scientific ? std::chars_format::scientific
                                     : std::chars_format::general;
}

template <typename T>
std::string Ours(T value, Format format, int precision = -1) {
    // Room for fixed notation at both ends of double: the smallest normal value takes about 326
    // characters, the largest 309 digits plus decimals.
    char text[512];
    // A negative precision means that none was asked for and picks the overload without one; 0 is
    // a real precision.
    const auto r = precision < 0 ? rw_float_chars::ToChars(text, text + sizeof text, value, format)
                                 : rw_float_chars::ToChars(text, text + sizeof text, value, format, precision);
    EXPECT_EQ(r.ec, std::errc{});
    // The text has no terminating zero, so its end comes from the returned pointer.
    return std::string(text, r.ptr);
}

template <typename T>
std::string Theirs(T value, Format format, int precision = -1) {
    char text[512];
    std::to_chars_result r;
    // Shortest without a precision needs the overload that takes no format: it picks the shorter
    // of fixed and scientific, which chars_format::general does not express.
    if (precision >= 0)
        r = std::to_chars(text, text + sizeof text, value, Std(format), precision);
    else if (format == Format::Shortest)
        r = std::to_chars(text, text + sizeof text, value);
    else
        r = std::to_chars(text, text + sizeof text, value, Std(format));
    return std::string(text, r.ptr);
}

template <typename T>
std::vector<T> Samples() {
    std::vector<T> values;
    // 16777217 is 2^24 + 1, the first whole number a float cannot hold, so the float run sees
    // 16777216 twice.
    for (const double v : {0.0,       -0.0,       1.0,   -1.0,       0.1,        0.5,    2.5,        1.0 / 3, 100.0,
                           1234567.0, 12345678.0, 1e-5,  1.5e-5,     9.999e-5,   0.0001, 123456.789, 1e14,    1e15,
                           1e16,      3.4e38,     1e-30, 16777216.0, 16777217.0, 0.3,    299792.458})
        values.push_back(static_cast<T>(v));
    // min() is the smallest positive normal value, not the most negative one; that is lowest().
    for (const T v : {std::numeric_limits<T>::max(), std::numeric_limits<T>::min(), std::numeric_limits<T>::lowest(),
                      std::numeric_limits<T>::infinity(), -std::numeric_limits<T>::infinity()})
        values.push_back(v);
    // The fixed seed makes a failure repeat on the next run.
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> exponent(-12, 20);
    std::uniform_real_distribution<double> mantissa(-1, 1);
    // Drawing the exponent evenly spreads the values over magnitudes: mantissa 0.5 with exponent 3
    // gives 500, with exponent -3 it gives 0.0005.
    for (int i = 0; i < 3000; ++i)
        values.push_back(static_cast<T>(mantissa(random) * std::pow(10.0, exponent(random))));
    return values;
}

template <typename T>
void CompareFormats(const char* type) {
    for (const T v : Samples<T>()) {
        for (const Format f : {Format::Shortest, Format::Fixed, Format::Scientific, Format::General}) {
            // A mismatch leaves this function only, so a failing float run does not keep the
            // double run from starting.
            ASSERT_EQ(Ours(v, f), Theirs(v, f)) << type << " format " << static_cast<int>(f);
        }
        for (const int precision : {0, 2, 6}) {
            for (const Format f : {Format::Fixed, Format::Scientific, Format::General})
                ASSERT_EQ(Ours(v, f, precision), Theirs(v, f, precision)) << type << " precision " << precision;
        }
    }
}

TEST(FloatCharsTest, WritesWhatTheStandardLibraryWrites) {
    CompareFormats<float>("float");
    CompareFormats<double>("double");
}

TEST(FloatCharsTest, TooSmallABufferIsReported) {
    // Three bytes cannot hold the six characters of 1234.5.
    char text[3];
    const auto r = rw_float_chars::ToChars(text, text + sizeof text, 1234.5f);
    EXPECT_EQ(r.ec, std::errc::value_too_large);
}

template <typename T>
void CompareReading(const std::string& s) {
    // Both start from the same odd value because std::from_chars leaves its target alone on an
    // error: after "abc" both must still hold 42.
    T ours = 42;
    T theirs = 42;
    const auto a = rw_float_chars::FromChars(s.data(), s.data() + s.size(), ours);
    const auto b = std::from_chars(s.data(), s.data() + s.size(), theirs);
    EXPECT_EQ(a.ec, b.ec);
    // The stopping point counts as much as the value: "12abc" must stop after 2 characters,
    // "1.2.3" after 3.
    EXPECT_EQ(a.ptr - s.data(), b.ptr - s.data());
    // NaN has many bit patterns, so for it any NaN will do.
    if (std::isnan(theirs))
        EXPECT_TRUE(std::isnan(ours));
    else
        // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison): the very bits, so that -0 differs from 0
        EXPECT_EQ(std::memcmp(&ours, &theirs, sizeof ours), 0) << ours << " vs " << theirs;
}

TEST(FloatCharsTest, ReadsWhatTheStandardLibraryReads) {
    // Mostly edges of the from_chars grammar: a leading plus or space is refused, "1e" reads as 1
    // and stops before the e, "infinit" reads as inf, and "0x10" reads as 0.
    const std::vector<std::string> inputs{"0",
                                          "-0",
                                          "1",
                                          "1.5",
                                          "-2.25e3",
                                          ".5",
                                          "5.",
                                          "1e",
                                          "1e+",
                                          "1e-2x",
                                          "+1",
                                          " 1",
                                          "",
                                          "-",
                                          ".",
                                          "abc",
                                          "inf",
                                          "-INF",
                                          "infinity",
                                          "infinit",
                                          "nan",
                                          "0x10",
                                          "1e400",
                                          "-1e400",
                                          "123456789012345678901234567890",
                                          "3.4028235e38",
                                          "0.30000001192092896",
                                          "12abc",
                                          "1.2.3"};
    for (const std::string& s : inputs) {
        SCOPED_TRACE("\"" + s + "\"");
        CompareReading<float>(s);
        CompareReading<double>(s);
    }
}

TEST(FloatCharsTest, ShortestTextReadsBackAsTheSameValue) {
    for (const float v : Samples<float>()) {
        char text[64];
        const auto w = rw_float_chars::ToChars(text, text + sizeof text, v);
        float back = 0;
        // Reading must end at w.ptr, because the rest of the buffer is uninitialised.
        const auto r = rw_float_chars::FromChars(text, w.ptr, back);
        ASSERT_EQ(r.ptr, w.ptr);
        // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison): the very bits, so that -0 differs from 0
        ASSERT_EQ(std::memcmp(&back, &v, sizeof v), 0) << std::string(text, w.ptr);
    }
}

}  // namespace
