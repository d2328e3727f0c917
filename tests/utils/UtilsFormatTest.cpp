/*
 * Checks number shortening, currency rounding, range remapping and small container helpers against
 * tables of expected values. The table loops put the input into a trace, so a failing row names
 * itself. Rounding rows are chosen around step changes, ties and negative numbers, where
 * truncation, ceiling and rounding to even give different answers. The random test shares one
 * global source with the code it checks, so it must seed that source again before it replays a
 * sequence.
 */
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/core/RandomSource.hpp"
#include "tests/support/AssertProbe.hpp"
#include "utils/FloatRange.hpp"
#include "utils/PelnorExtensions.hpp"
#include "utils/Random.hpp"

namespace ext = rw::PelnorExtensions;
using rw::test::FailedAssert;

// The value is divided by 1000, a million or a billion, and one decimal is cut, not rounded:
// 999999 gives 999.9 thousand instead of moving up to 1M. A zero decimal is dropped together with
// its point, so 12.05 shows as 12.
TEST(UtilsFormatTest, ToShortStringShowsOneTruncatedDecimal) {
    struct Case {
        float number;
        const char* expected;
    };
    const Case cases[] = {
        {0.0f, "0"},
        {0.5f, "0.5"},
        {12.05f, "12"},
        {999.0f, "999"},
        {999.99f, "999.9"},
        {999.9f, "999.9"},
        {1000.0f, "1千"},
        {1234.0f, "1.2千"},
        {1500.0f, "1.5千"},
        {15000.0f, "15千"},
        {123456.0f, "123.4千"},
        {999999.0f, "999.9千"},
        {1000000.0f, "1M"},
        {2500000.0f, "2.5M"},
        {1000000000.0f, "1B"},
        {2100000000.0f, "2B"},
        {-5.0f, "-5"},
        // Single precision shows in the tenth: 1300 / 1000 is slightly below 1.3 as a float.
        {1300.0f, "1.2千"},
        {1300000.0f, "1.2M"},
        {1400.0f, "1.3千"},
        {2300.0f, "2.2千"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(c.expected, ext::ToShortString(c.number));
    }
}

TEST(UtilsFormatTest, ToShortStringOfIntegers) {
    struct Case {
        int number;
        const char* expected;
    };
    const Case cases[] = {
        {0, "0"},          {999, "999"},       {1300, "1.2千"},   {15000, "15千"},
        {2500000, "2.5M"}, {2100000000, "2B"}, {INT_MAX, "2.1B"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(c.expected, ext::ToShortString(c.number));
    }
}

// 999.9 becomes 999 before formatting, so no decimal is left to show; the plain call on the next
// line keeps it.
TEST(UtilsFormatTest, ToShortStringIntegerCutsTheFractionFirst) {
    EXPECT_EQ("999", ext::ToShortStringInteger(999.9f));
    EXPECT_EQ("999.9", ext::ToShortString(999.9f));
    EXPECT_EQ("1.2千", ext::ToShortStringInteger(1299.99f));
    EXPECT_EQ("0", ext::ToShortStringInteger(0.7f));
    EXPECT_EQ("-3", ext::ToShortStringInteger(-3.9f));  // toward zero
}

TEST(UtilsFormatTest, ToShortStringNeverPrintsMoreThanOneDigitAfterThePoint) {
    // For a tiny negative number the fraction above the floor rounds up to a whole 1 in single precision.
    const std::string text = ext::ToShortString(-1e-8f);
    const auto point = text.find('.');
    // Must stop the test here: npos is the largest size value, so the subtraction below would wrap
    // round to the whole text length.
    ASSERT_NE(std::string::npos, point);
    EXPECT_EQ(1u, text.size() - point - 1) << text;
}

// The step grows with the size of the number. The rows fit 5 below 1000, 50 in the thousands, 500
// in the ten thousands and so on: 12345 goes up to 12500. Negative numbers keep the step of 5 and
// move toward zero, so -1234 gives -1230.
TEST(UtilsFormatTest, CeilAsCurrencyRoundsUpToTheStep) {
    struct Case {
        int number, expected;
    };
    const Case cases[] = {
        {0, 0},        {1, 5},         {12, 15},         {999, 1000},        {1000, 1000}, {1001, 1050},   {1234, 1250},
        {9999, 10000}, {12345, 12500}, {100001, 105000}, {1234567, 1250000}, {-7, -5},     {-1234, -1230},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(c.expected, ext::CeilAsCurrency(c.number));
        // All the table's numbers lie below 2^24, so the cast to float is exact and both overloads
        // must agree.
        EXPECT_EQ(c.expected, ext::CeilAsCurrency(static_cast<float>(c.number)));
    }
}

// 0.9 shows the order: cut to 0 first it stays 0, whereas a direct ceiling would give 5.
TEST(UtilsFormatTest, CeilAsCurrencyOfFloatsTruncatesFirst) {
    EXPECT_EQ(15, ext::CeilAsCurrency(12.7f));
    EXPECT_EQ(1000, ext::CeilAsCurrency(999.9f));
    EXPECT_EQ(0, ext::CeilAsCurrency(0.9f));
}

TEST(UtilsFormatTest, CurrencyResultsBeyondIntStayAtTheLimit) {
    // 2147483647 rounds up to 2150000000, which no int holds: the price is held at the largest int
    // rather than wrapping into a negative one.
    EXPECT_EQ(INT_MAX, ext::CeilAsCurrency(INT_MAX));
    EXPECT_EQ(INT_MAX, ext::CeilAsCurrency(1e20f));
    // NaN fails ordinary comparisons and has no int value, so it needs a result of its own, 0.
    EXPECT_EQ(0, ext::CeilAsCurrency(std::nanf("")));
    // Already a multiple of its step of 50000000, so it passes unchanged; the limit is only for
    // results that do not fit.
    EXPECT_EQ(2100000000, ext::CeilAsCurrency(2100000000));
}

// 1025 is 20.5 steps of 50 and goes to 20, giving 1000; 1075 is 21.5 steps and goes to 22, giving
// 1100.
TEST(UtilsFormatTest, RoundAsCurrencyTiesGoToTheEvenMultiple) {
    struct Case {
        int number, expected;
    };
    const Case cases[] = {
        {1025, 1000}, {1075, 1100}, {1024, 1000}, {1026, 1050}, {7, 5},
        {8, 10},      {0, 0},       {-12, -10},   {-13, -15},  // negatives use the step of 5
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(c.expected, ext::RoundAsCurrency(c.number));
    }
    // Cut to 1025 first, which is a tie and goes down; rounding 1025.9 directly would give 1050.
    EXPECT_EQ(1000, ext::RoundAsCurrency(1025.9f));
}

TEST(UtilsFormatTest, RoundAndCeilToASteps) {
    struct Case {
        int number, step, rounded, ceiled;
    };
    const Case cases[] = {
        {25, 10, 20, 30}, {35, 10, 40, 40}, {-25, 10, -20, -20}, {-35, 10, -40, -30},
        {14, 5, 15, 15},  {10, 5, 10, 10},  {-11, 5, -10, -10},  {0, 7, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.number << " by " << c.step);
        EXPECT_EQ(c.rounded, ext::Round(c.number, c.step));
        EXPECT_EQ(c.ceiled, ext::Ceil(c.number, c.step));
    }
}

TEST(UtilsFormatTest, RemapExtrapolatesOutsideTheFirstRange) {
    const rw::FloatRange from(0, 10);
    const rw::FloatRange to(100, 200);
    struct Case {
        float value, expected;
    };
    const Case cases[] = {{5, 150}, {20, 300}, {-5, 50}, {0, 100}, {10, 200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_FLOAT_EQ(c.expected, ext::Remap(c.value, from, to));
        EXPECT_FLOAT_EQ(c.expected, ext::Remap(c.value, 0, 10, 100, 200));
    }
    // A descending target works too: 0.25 is half of the first range, and 1 + 0.5 * (-4) is -1.
    EXPECT_FLOAT_EQ(-1.0f, ext::Remap(0.25f, rw::FloatRange(0, 0.5f), rw::FloatRange(1, -3)));
    // A source range of no width divides by zero. The test asks only for a result that is not
    // finite, since 1 / 0 gives infinity and 0 / 0 in the next check gives NaN.
    EXPECT_FALSE(std::isfinite(ext::Remap(3, rw::FloatRange(2, 2), to)));
    EXPECT_FALSE(std::isfinite(ext::Remap(2, 2, 2, 100, 200)));
}

TEST(UtilsFormatTest, PowersAndRoots) {
    EXPECT_FLOAT_EQ(3.0f, ext::Sqrt(9.0f));
    EXPECT_FLOAT_EQ(6.25f, ext::Sqw(-2.5f));
    EXPECT_FLOAT_EQ(-15.625f, ext::Cub(-2.5f));
}

// The order is compared before the second call changes the elements; that call also shows that the
// callback receives references, not copies.
TEST(UtilsFormatTest, ForEachVisitsInIndexOrder) {
    std::vector<int> values{3, 1, 2};
    std::vector<int> seen;
    ext::ForEach(values, [&](int v) { seen.push_back(v); });
    EXPECT_EQ(values, seen);
    ext::ForEach(values, [](int& v) { v *= 10; });
    EXPECT_EQ((std::vector<int>{30, 10, 20}), values);
}

TEST(UtilsFormatTest, FromEndCountsFromTheLastElement) {
    const std::vector<char> letters{'a', 'b', 'c', 'd'};
    EXPECT_EQ('d', ext::FromEnd(letters, 0));
    EXPECT_EQ('c', ext::FromEnd(letters, 1));
    EXPECT_EQ('a', ext::FromEnd(letters, 3));
    // With four elements the valid offsets are 0 to 3, so 4 and -1 are the nearest ones outside.
    for (const int outside : {4, -1})
        EXPECT_EQ(FailedAssert([&] { (void)ext::FromEnd(letters, outside); }), "FromEnd: index outside the array")
            << outside;

    int plain[] = {1, 2, 3};
    // The result is a reference into the array, so the assignment changes its last element.
    ext::FromEnd(plain, 0) = 9;
    EXPECT_EQ(9, plain[2]);
}

TEST(UtilsFormatTest, RandPicksWithRandomRangeOfTheLength) {
    const std::array<int, 4> values{10, 20, 30, 40};
    engine::RandomSource::Seed(21);
    std::vector<int> expected;
    for (int i = 0; i < 100; ++i) expected.push_back(values[static_cast<std::size_t>(rw::Random::Range(4))]);

    // Same seed, so equal lists mean that Rand takes one draw per pick and uses it just as
    // Range(4) does.
    engine::RandomSource::Seed(21);
    std::vector<int> picked;
    for (int i = 0; i < 100; ++i) picked.push_back(ext::Rand(values));
    EXPECT_EQ(expected, picked);
    EXPECT_EQ((std::set<int>{10, 20, 30, 40}), std::set<int>(picked.begin(), picked.end()));

    const std::vector<int> empty;
    EXPECT_EQ(FailedAssert([&] { (void)ext::Rand(empty); }), "Rand: the array is empty");
}
