/*
 * Checks the math helpers, random shorthands, ranges, easing curves, ring buffer and debug
 * watcher, mostly through tables of inputs and expected results. Random tests seed one global
 * source and then either replay the same draws or check bounds over many of them; each draw moves
 * the source on, so a comparison needs a new seed first. Vector results that involve roots or
 * powers are compared per component within a tolerance, while clamps and picks are compared
 * exactly. Preferences are global as well and are reset around the test that looks at them.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/core/RandomSource.hpp"
#include "engine/core/Settings.hpp"
#include "engine/diagnostics/Log.hpp"
#include "engine/storage/Preferences.hpp"
#include "tests/support/AssertProbe.hpp"
#include "utils/Buffer.hpp"
#include "utils/DebugWatcher.hpp"
#include "utils/Easing.hpp"
#include "utils/FloatRange.hpp"
#include "utils/Logical.hpp"
#include "utils/MathUtils.hpp"
#include "utils/Random.hpp"
#include "utils/ViewBounds.hpp"

using engine::Quat;
using engine::Vec2;
using engine::Vec3;
using rw::Easing;
using rw::FloatRange;
using rw::MathUtils;
using rw::Random;
using rw::ViewBounds;
using rw::test::FailedAssert;

namespace {

// The tolerance bounds each component, not the distance. A failure is reported at these lines, so
// callers with tables need a trace to show which row failed.
void ExpectVecNear(Vec2 expected, Vec2 actual, float tolerance = 1e-4f) {
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
}

void ExpectVecNear(Vec3 expected, Vec3 actual, float tolerance = 1e-4f) {
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
}

// A seed whose first draw falls in [low, high): lets a test look at one exact draw of the source.
std::uint64_t SeedWithFirstDraw(float low, float high) {
    // The search has no upper limit, so the interval must be one that the source can hit; a width
    // of 0.0001 takes thousands of seeds on average. The source is left one draw past the seed, so
    // callers must seed again with the result.
    for (std::uint64_t seed = 1;; ++seed) {
        engine::RandomSource::Seed(seed);
        const float v = engine::RandomSource::Value();
        if (v >= low && v < high) return seed;
    }
}

}  // namespace

// ---- damping ----

TEST(UtilsMathTest, LerpDampClosesTheShareSetByDampAndTime) {
    // The rows fit k = 1 − (damp²)^deltaTime, with the result at a + (b − a) * k. With no time and
    // damp 0 the power is 0^0, which pow defines as 1, so k is 0 and nothing moves.
    struct Case {
        float a, b, deltaTime, damp, expected;
    };
    const Case cases[] = {
        {0, 10, 0.5f, 0.5f, 5.0f},                                // k = 1 − 0.25^0.5
        {0, 10, 1.0f, 0.5f, 7.5f},                                // k = 1 − 0.25
        {0, 10, 0.016f, 0.0f, 10.0f},                             // damp 0 jumps to the target
        {0, 10, 0.0f, 0.0f, 0.0f},                                // no time, no move
        {0, 10, 0.0f, 0.5f, 0.0f},    {0, 10, 5.0f, 1.0f, 0.0f},  // damp 1 never moves
        {0, 10, 1.0f, 2.0f, 0.0f},                                // k below 0 is clamped
        {4, -4, 0.5f, 0.5f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " -> " << c.b << " dt " << c.deltaTime << " damp " << c.damp);
        EXPECT_NEAR(c.expected, MathUtils::LerpDamp(c.a, c.b, c.deltaTime, c.damp), 1e-5f);
        // The blend is linear, so mirrored or doubled inputs give mirrored or doubled results. The
        // constant 1 in the Vec3 check must stay where it is.
        ExpectVecNear(Vec2{c.expected, -c.expected},
                      MathUtils::LerpDamp(Vec2{c.a, -c.a}, Vec2{c.b, -c.b}, c.deltaTime, c.damp));
        ExpectVecNear(Vec3{c.expected, 1, 2 * c.expected},
                      MathUtils::LerpDamp(Vec3{c.a, 1, 2 * c.a}, Vec3{c.b, 1, 2 * c.b}, c.deltaTime, c.damp));
    }
}

// The share left after each step multiplies: 0.25^0.25 is about 0.7071, so one quarter second
// leaves 7.071 of 10 and two leave 5. That equals a single step of half a second.
TEST(UtilsMathTest, LerpDampDoesNotDependOnTheFrameRate) {
    float x = 0.0f;
    x = MathUtils::LerpDamp(x, 10.0f, 0.25f, 0.5f);
    EXPECT_NEAR(2.929f, x, 1e-3f);
    x = MathUtils::LerpDamp(x, 10.0f, 0.25f, 0.5f);
    EXPECT_NEAR(5.0f, x, 1e-4f);

    Vec2 p{0, 0};
    for (int i = 0; i < 60; ++i) p = MathUtils::LerpDamp(p, Vec2{10, 20}, 1.0f / 60.0f, 0.3f);
    // Sixty steps add up rounding errors, hence a wider tolerance than the default.
    ExpectVecNear(MathUtils::LerpDamp(Vec2{0, 0}, Vec2{10, 20}, 1.0f, 0.3f), p, 1e-3f);
}

TEST(UtilsMathTest, SlerpDampTurnsTheDirectionAndBlendsTheLength) {
    // k = 0.5: halfway round from x to y, length halfway from 1 to 2.
    const float h = 1.5f * std::sqrt(0.5f);
    ExpectVecNear(Vec3{h, h, 0}, MathUtils::SlerpDamp(Vec3{1, 0, 0}, Vec3{0, 2, 0}, 0.5f, 0.5f));
    ExpectVecNear(Vec3{0, 2, 0}, MathUtils::SlerpDamp(Vec3{1, 0, 0}, Vec3{0, 2, 0}, 0.1f, 0.0f));
    ExpectVecNear(Vec3{1, 0, 0}, MathUtils::SlerpDamp(Vec3{1, 0, 0}, Vec3{0, 2, 0}, 0.0f, 0.5f));
    ExpectVecNear(Vec3{1, 0, 0}, MathUtils::SlerpDamp(Vec3{1, 0, 0}, Vec3{0, 2, 0}, 1.0f, 3.0f));  // k < 0 clamped

    // Opposite directions still turn, through some perpendicular, keeping the length.
    const Vec3 half = MathUtils::SlerpDamp(Vec3{2, 0, 0}, Vec3{-2, 0, 0}, 0.5f, 0.5f);
    // A linear blend of opposite vectors would pass through zero at the halfway point; turning
    // keeps the length of 2 and leaves no x part after 90 degrees.
    EXPECT_NEAR(2.0f, half.Magnitude(), 1e-4f);
    EXPECT_NEAR(0.0f, half.x, 1e-4f);

    // A zero vector blends linearly.
    ExpectVecNear(Vec3{0, 1, 0}, MathUtils::SlerpDamp(Vec3{0, 0, 0}, Vec3{0, 2, 0}, 0.5f, 0.5f));
}

// The offsets from the center, (1, 0) and (0, 1), are turned and the center is added back, so
// halfway lies on the circle at 45 degrees. A parameter of 3 is held at 1 and lands on the end
// point.
TEST(UtilsMathTest, SlerpWithCenterTurnsAroundTheCenter) {
    const Vec3 c{5, 5, 0};
    const float r = std::sqrt(0.5f);
    ExpectVecNear(Vec3{5 + r, 5 + r, 0}, MathUtils::SlerpWithCenter(Vec3{6, 5, 0}, Vec3{5, 6, 0}, c, 0.5f));
    ExpectVecNear(Vec3{5, 6, 0}, MathUtils::SlerpWithCenter(Vec3{6, 5, 0}, Vec3{5, 6, 0}, c, 3.0f));
}

// Half of the shortest difference is added to the start and the sum is not wrapped: 350 to 10 is
// +20 and gives 360, not 0. From 720 to 0 the difference is a whole number of turns, so the angle
// stays at 720.
TEST(UtilsMathTest, LerpAngleDampTakesTheShortWay) {
    struct Case {
        float a, b, expected;
    };
    const Case cases[] = {{350, 10, 360}, {10, 350, 0}, {0, 90, 45}, {-170, 170, -180}, {720, 0, 720}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " -> " << c.b);
        EXPECT_NEAR(c.expected, MathUtils::LerpAngleDamp(c.a, c.b, 0.5f, 0.5f), 1e-3f);
    }
}

TEST(UtilsMathTest, LerpDampOfRotationsIsNormalisedAndShortest) {
    const Quat from = Quat::Identity();
    const Quat to = Quat::AroundZ(90.0f);
    EXPECT_NEAR(45.0f, MathUtils::LerpDamp(from, to, 0.5f, 0.5f).ZDegrees(), 1e-3f);
    EXPECT_NEAR(90.0f, MathUtils::LerpDamp(from, to, 0.5f, 0.0f).ZDegrees(), 1e-3f);
    // −q is the same rotation as q: the blend must not go the long way round.
    const Quat negated{-to.x, -to.y, -to.z, -to.w};
    const Quat q = MathUtils::LerpDamp(from, negated, 0.5f, 0.5f);
    EXPECT_NEAR(45.0f, q.ZDegrees(), 1e-3f);
    // Blending two unit quaternions component by component gives one shorter than 1, so the result
    // has to be normalised to remain a rotation.
    EXPECT_NEAR(1.0f, std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w), 1e-5f);
}

// ---- FloatRange ----

// One clamp rule for the range, the 2D clamp and the camera bounds: below the lower end gives the
// lower end, otherwise above the upper end gives the upper end. Reversed ranges show the order.
TEST(UtilsMathTest, EveryClampTestsTheLowerBoundFirst) {
    struct Case {
        float min, max, value, expected;
    };
    const Case cases[] = {
        {2, 5, 7, 5}, {2, 5, 1, 2}, {2, 5, 3, 3},
        {2, 5, 2, 2}, {2, 5, 5, 5}, {5, 2, 3, 5},  // reversed ranges are not repaired: 3 is below the lower end
        {5, 2, 6, 2}, {5, 2, 1, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "[" << c.min << ", " << c.max << "] " << c.value);
        EXPECT_EQ(c.expected, FloatRange(c.min, c.max).Clamp(c.value));
        EXPECT_EQ((Vec2{c.expected, c.expected}),
                  MathUtils::Clamp(Vec2{c.value, c.value}, Vec2{c.min, c.min}, Vec2{c.max, c.max}));
        // The vertical range and the y value are both lowered by 1, so an axis checked against the
        // wrong range would show. The z of 3 comes back as 0.
        ViewBounds bounds;
        bounds.horizontal = std::make_shared<FloatRange>(c.min, c.max);
        bounds.vertical = std::make_shared<FloatRange>(c.min - 1, c.max - 1);
        engine::Vec3 position{c.value, c.value - 1, 3};
        bounds.ClampPosition(position, {0, 0});
        EXPECT_EQ(position, (engine::Vec3{c.expected, c.expected - 1, 0}));
    }
}

// Each end prints with the fewest digits that read back to the same float: 0.1f gives 0.1, not
// 0.100000001, and 2.0f loses its point.
TEST(UtilsMathTest, FloatRangeToStringUsesShortestExactFloats) {
    struct Case {
        float min, max;
        const char* expected;
    };
    const Case cases[] = {
        {1.5f, 2.0f, "[1.5 : 2]"},         {0.1f, -3.0f, "[0.1 : -3]"},           {0.0f, 1000000.0f, "[0 : 1000000]"},
        {1e20f, 1e-7f, "[1e+20 : 1e-07]"}, {-0.25f, 12.125f, "[-0.25 : 12.125]"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.expected, FloatRange(c.min, c.max).ToString());
}

TEST(UtilsMathTest, FloatRangeRandDrawsAnewInsideTheRange) {
    engine::RandomSource::Seed(7);
    const FloatRange range(2.0f, 3.0f);
    std::set<float> seen;
    for (int i = 0; i < 200; ++i) {
        const float v = range.Rand();
        EXPECT_GE(v, 2.0f);
        EXPECT_LE(v, 3.0f);
        seen.insert(v);
    }
    // Many distinct values show that each call draws again instead of keeping one value for the
    // range.
    EXPECT_GT(seen.size(), 150u);
    EXPECT_EQ(4.0f, FloatRange(4.0f, 4.0f).Rand());
}

TEST(UtilsMathTest, FloatRangeLoadsFromContent) {
    const engine::LoadContext ctx("test.json", nullptr);
    FloatRange range;
    engine::RecordSchema<FloatRange>().Load(range, engine::Json::parse(R"({"Min": 0.5, "Max": 4})"), ctx, "Speed");
    EXPECT_EQ(0.5f, range.Min);
    EXPECT_EQ(4.0f, range.Max);
    // A missing Max is an error, even though the range still holds a value from the load before.
    EXPECT_THROW(engine::RecordSchema<FloatRange>().Load(range, engine::Json::parse(R"({"Min": 1})"), ctx, "Speed"),
                 engine::ContentError);
}

// ---- Random ----

TEST(UtilsMathTest, RandomSignSplitsAtOneHalf) {
    // One draw just below 0.5 and one at or just above it.
    const std::uint64_t below = SeedWithFirstDraw(0.4999f, 0.5f);
    const std::uint64_t atOrAbove = SeedWithFirstDraw(0.5f, 0.5001f);

    // Each shorthand uses up a draw, so the source is seeded again before each check to show them
    // all the same value.
    engine::RandomSource::Seed(below);
    EXPECT_EQ(-1, Random::sign());
    engine::RandomSource::Seed(below);
    EXPECT_FALSE(Random::predicate());
    engine::RandomSource::Seed(below);
    // Chance is true when the draw is below its argument, while predicate is true from 0.5 upward.
    // On the same draw the two therefore give opposite answers at one half.
    EXPECT_TRUE(Random::Chance(0.5f));

    engine::RandomSource::Seed(atOrAbove);
    EXPECT_EQ(1, Random::sign());
    engine::RandomSource::Seed(atOrAbove);
    EXPECT_TRUE(Random::predicate());
    engine::RandomSource::Seed(atOrAbove);
    EXPECT_FALSE(Random::Chance(0.5f));
}

// Compares each shorthand with the raw first draw of the same seed, so one that drew twice or
// skipped a value would differ for some of the 50 seeds.
TEST(UtilsMathTest, RandomShorthandsFollowTheSourceDraw) {
    for (std::uint64_t seed = 1; seed <= 50; ++seed) {
        engine::RandomSource::Seed(seed);
        const float v = engine::RandomSource::Value();
        engine::RandomSource::Seed(seed);
        EXPECT_EQ(v, Random::value());
        engine::RandomSource::Seed(seed);
        EXPECT_EQ(v < 0.5f ? -1 : 1, Random::sign());
        engine::RandomSource::Seed(seed);
        EXPECT_EQ(v < 0.3f, Random::Chance(0.3f));
    }
}

// Integer ranges leave out their upper end, float ranges may reach it. Chance(0) must fail on each
// draw, because no draw lies below 0.
TEST(UtilsMathTest, RandomRangesKeepTheirEnds) {
    engine::RandomSource::Seed(11);
    std::set<int> ints;
    for (int i = 0; i < 500; ++i) {
        const int n = Random::Range(2, 6);
        EXPECT_GE(n, 2);
        EXPECT_LT(n, 6);
        ints.insert(n);
        const int m = Random::Range(3);
        EXPECT_GE(m, 0);
        EXPECT_LT(m, 3);
        const float f = Random::Range(2.5f);
        EXPECT_GE(f, 0.0f);
        EXPECT_LE(f, 2.5f);
        const float s = Random::signedValue();
        EXPECT_GE(s, -1.0f);
        EXPECT_LE(s, 1.0f);
        const float d = Random::deviation();
        EXPECT_GE(d, 0.5f);
        EXPECT_LE(d, 1.0f);
        EXPECT_FALSE(Random::Chance(0.0f));
    }
    // Both bounds are settled at once: 2 and 5 do turn up, and 6 does not.
    EXPECT_EQ((std::set<int>{2, 3, 4, 5}), ints);
    // A count of zero or less gives 0 instead of failing, and a range with equal ends gives that
    // end.
    EXPECT_EQ(0, Random::Range(0));
    EXPECT_EQ(0, Random::Range(-3));
    EXPECT_EQ(4, Random::Range(4, 4));
}

TEST(UtilsMathTest, RandomVectorRangeDrawsXThenYThenZ) {
    engine::RandomSource::Seed(3);
    // Three separate statements pin the order of the draws; C++ leaves the evaluation order of
    // function arguments open, so drawing inside a call could swap the components.
    const float x = Random::Range(0.0f, 1.0f);
    const float y = Random::Range(10.0f, 20.0f);
    const float z = Random::Range(-5.0f, -4.0f);
    engine::RandomSource::Seed(3);
    EXPECT_EQ((Vec3{x, y, z}), Random::Range(Vec3{0, 10, -5}, Vec3{1, 20, -4}));
    engine::RandomSource::Seed(3);
    // The two-component version takes only the first two draws, so the same x and y must come
    // back.
    EXPECT_EQ((Vec2{x, y}), Random::Range(Vec2{0, 10}, Vec2{1, 20}));
}

TEST(UtilsMathTest, RandomRotationIsAUnitQuaternion) {
    engine::RandomSource::Seed(5);
    for (int i = 0; i < 100; ++i) {
        const Quat q = Random::rotation();
        EXPECT_NEAR(1.0f, q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1e-5f);
    }
}

// Points on the first triangle satisfy x >= 0, y >= 0 and x + y <= 4, with a little room for
// rounding. The third shape lies in the plane z = 1, and its points must keep that z exactly.
TEST(UtilsMathTest, RandomPointsLieOnTheirShapes) {
    engine::RandomSource::Seed(9);
    const Vec2 a{0, 0}, b{4, 0}, c{0, 4};
    const std::array<Vec2, 4> square{Vec2{0, 0}, Vec2{2, 0}, Vec2{2, 2}, Vec2{0, 2}};
    for (int i = 0; i < 200; ++i) {
        const Vec2 p = Random::OnTriangle(a, b, c);
        EXPECT_TRUE(p.x >= -1e-5f && p.y >= -1e-5f && p.x + p.y <= 4.0001f) << p.x << ", " << p.y;
        const Vec2 q = Random::OnPolygon(square);
        EXPECT_TRUE(q.x >= 0 && q.x <= 2 && q.y >= 0 && q.y <= 2) << q.x << ", " << q.y;
        const Vec3 r = Random::OnTriangle(Vec3{0, 0, 1}, Vec3{1, 0, 1}, Vec3{0, 1, 1});
        EXPECT_EQ(1.0f, r.z);
    }
    const std::array<Vec2, 2> segment{Vec2{0, 0}, Vec2{1, 1}};
    EXPECT_EQ(FailedAssert([&] { (void)Random::OnPolygon(segment); }), "OnPolygon needs at least 3 vertices");
    // The explicit element type selects the Vec3 overload, which has to reject an empty list just
    // as the Vec2 overload rejects two points.
    EXPECT_EQ(FailedAssert([] { (void)Random::OnPolygon(std::span<const Vec3>{}); }),
              "OnPolygon needs at least 3 vertices");
}

// ---- MathUtils geometry ----

TEST(UtilsMathTest, ConstantsHoldTheirValues) {
    // The literal is the float nearest to 2π, so an exact comparison is right here.
    EXPECT_EQ(6.2831855f, MathUtils::_2PI);
    EXPECT_EQ((Vec2{0.00001f, 0.00001f}), MathUtils::EPSILON);
}

TEST(UtilsMathTest, ClampVectorClampsEachComponent) {
    EXPECT_EQ((Vec2{1, 5}), MathUtils::Clamp(Vec2{-3, 9}, Vec2{1, 2}, Vec2{4, 5}));
    EXPECT_EQ((Vec2{2.5f, 3}), MathUtils::Clamp(Vec2{2.5f, 3}, Vec2{1, 2}, Vec2{4, 5}));
    // In x, 3 is below 4 and becomes 4. In y, 3 is not below 2 but is above 1, so it becomes 1.
    EXPECT_EQ((Vec2{4, 1}), MathUtils::Clamp(Vec2{3, 3}, Vec2{4, 2}, Vec2{1, 1}));  // reversed: the lower test first
}

// The long edge runs from (4, 0) to (0, 4), so (3, 3) with a sum of 6 is outside, and (0.5, 3)
// with 3.5 is inside. Points on an edge count as inside.
TEST(UtilsMathTest, InTiangleAcceptsInsideEdgesAndCorners) {
    const Vec2 a{0, 0}, b{4, 0}, c{0, 4};
    struct Case {
        Vec2 point;
        bool inside;
    };
    const Case cases[] = {
        {{1, 1}, true},  {{0.5f, 3}, true},      {{2, 0}, true},  // edge midpoint
        {{0, 0}, true},  {{4.000005f, 0}, true},                  // at and within 0.00001 of a corner
        {{3, 3}, false}, {{-1, 1}, false},       {{5, 0}, false}, {{2, -0.5f}, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.point.x << ", " << k.point.y);
        EXPECT_EQ(k.inside, MathUtils::InTiangle(k.point, a, b, c));
        EXPECT_EQ(k.inside, MathUtils::InTiangle(Vec3{k.point}, Vec3{a}, Vec3{b}, Vec3{c}));
    }
}

// The fan splits the square into triangles 0-1-2 and 0-2-3. The first two points lie on opposite
// sides of the diagonal, so both triangles must be tested for both checks to pass.
TEST(UtilsMathTest, InPolygonUsesTheFanFromVertexZero) {
    const std::array<Vec2, 4> square{Vec2{0, 0}, Vec2{2, 0}, Vec2{2, 2}, Vec2{0, 2}};
    EXPECT_TRUE(MathUtils::InPolygon(Vec2{1.5f, 0.5f}, square));
    EXPECT_TRUE(MathUtils::InPolygon(Vec2{0.5f, 1.5f}, square));
    EXPECT_FALSE(MathUtils::InPolygon(Vec2{2.5f, 1}, square));
    const std::array<Vec2, 2> two{Vec2{0, 0}, Vec2{1, 0}};
    EXPECT_EQ(FailedAssert([&] {
                  (void)MathUtils::InPolygon(Vec2{0, 0}, two);
              }),
              "InPolygon needs at least 3 vertices");
}

TEST(UtilsMathTest, RangeAndOrderComparisons) {
    EXPECT_TRUE(MathUtils::InRange(3, 3, 5));
    EXPECT_TRUE(MathUtils::InRange(5, 3, 5));
    EXPECT_FALSE(MathUtils::InRange(6, 3, 5));
    EXPECT_TRUE(MathUtils::InRange(0.5f, 0.0f, 1.0f));
    EXPECT_FALSE(MathUtils::InRange(-0.1f, 0.0f, 1.0f));

    // Vectors are ordered as a whole: less means less in both components, and less-or-equal means
    // either that or equal in both. Two vectors can therefore be neither, as in the last two rows.
    struct Case {
        Vec2 a, b;
        bool lessThan, lessThanOrEqual;
    };
    const Case cases[] = {
        {{0, 0}, {1, 1}, true, true},          {{0, 0}, {0, 0}, false, true},
        {{0, 0}, {0.000001f, 0}, false, true},  // equal within 0.00001
        {{0, 1}, {0, 2}, false, false},         // one component equal, the other smaller: neither
        {{2, 0}, {1, 1}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a.x << "," << c.a.y << " vs " << c.b.x << "," << c.b.y);
        EXPECT_EQ(c.lessThan, MathUtils::LessThan(c.a, c.b));
        EXPECT_EQ(c.lessThanOrEqual, MathUtils::LessThanOrEqual(c.a, c.b));
        // The z parts, 0 and 1, are already in order, so x and y alone decide and the answer must
        // match the 2D one.
        EXPECT_EQ(c.lessThan, MathUtils::LessThan(Vec3{c.a, 0}, Vec3{c.b, 1}));
    }

    EXPECT_TRUE(MathUtils::InRange(Vec2{0.5f, 0.5f}, Vec2{0, 0}, Vec2{1, 1}));
    EXPECT_TRUE(MathUtils::InRange(Vec2{1, 1}, Vec2{0, 0}, Vec2{1, 1}));
    // The point is on the left edge: x equals the lower corner's x but y does not, so it counts as
    // neither less nor equal and falls outside. The corner (1, 1) above is equal in both
    // components and is accepted.
    EXPECT_FALSE(MathUtils::InRange(Vec2{0, 0.5f}, Vec2{0, 0}, Vec2{1, 1}));
    EXPECT_TRUE(MathUtils::InRange(Vec3{0.5f, 0.5f, 0.5f}, Vec3{0, 0, 0}, Vec3{1, 1, 1}));

    // Integer boxes are half open: the upper corner is outside.
    EXPECT_TRUE(MathUtils::InRange(rw::Vec3Int{0, 0, 0}, rw::Vec3Int{0, 0, 0}, rw::Vec3Int{2, 2, 2}));
    EXPECT_TRUE(MathUtils::InRange(rw::Vec3Int{1, 1, 1}, rw::Vec3Int{0, 0, 0}, rw::Vec3Int{2, 2, 2}));
    EXPECT_FALSE(MathUtils::InRange(rw::Vec3Int{2, 2, 2}, rw::Vec3Int{0, 0, 0}, rw::Vec3Int{2, 2, 2}));
    EXPECT_TRUE(MathUtils::LessThanOrEqual(rw::Vec2Int{1, 2}, rw::Vec2Int{1, 2}));
    // The y parts are equal, so the vector is not less although its x is smaller.
    EXPECT_FALSE(MathUtils::LessThan(rw::Vec2Int{1, 2}, rw::Vec2Int{2, 2}));

    // In single precision 1.05f − 1.0f comes out just under 0.05f, so this line does not settle
    // whether the limit itself is accepted.
    EXPECT_TRUE(MathUtils::Approximately(1.0f, 1.05f, 0.05f));
    EXPECT_FALSE(MathUtils::Approximately(1.0f, 1.2f, 0.1f));
    EXPECT_TRUE(MathUtils::Approximately(Vec2{1, 2}, Vec2{1.1f, 1.9f}, 0.11f));
    EXPECT_FALSE(MathUtils::Approximately(Vec2{1, 2}, Vec2{1.0f, 2.5f}, 0.11f));
}

TEST(UtilsMathTest, AreasDistancesAndPoints) {
    const std::array<Vec2, 4> square{Vec2{0, 0}, Vec2{2, 0}, Vec2{2, 2}, Vec2{0, 2}};
    EXPECT_FLOAT_EQ(4.0f, MathUtils::PolygonArea(square));
    const std::array<Vec3, 3> triangle{Vec3{0, 0, 0}, Vec3{0, 3, 0}, Vec3{0, 0, 4}};
    // The triangle stands in the plane x = 0, so an area taken from x and y alone would be 0
    // instead of 3 * 4 / 2.
    EXPECT_FLOAT_EQ(6.0f, MathUtils::PolygonArea(triangle));
    EXPECT_FLOAT_EQ(6.0f, MathUtils::TriangleArea(Vec2{0, 0}, Vec2{4, 0}, Vec2{0, 3}));
    EXPECT_EQ(FailedAssert([] { (void)MathUtils::PolygonArea(std::span<const Vec2>{}); }),
              "PolygonArea needs at least 3 vertices");

    // The distance stays squared: 3² + 4² is 25, with no root taken.
    EXPECT_FLOAT_EQ(25.0f, MathUtils::SqwDistance(Vec2{1, 1}, Vec2{4, 5}));
    EXPECT_FLOAT_EQ(9.0f, MathUtils::SqwDistance(Vec3{0, 0, 0}, Vec3{1, 2, 2}));
    // Walks the given distance from the first point toward the second. A negative distance, as on
    // the next line, walks away from it.
    ExpectVecNear(Vec2{1, 3}, MathUtils::GetPointOnDistance(Vec2{1, 1}, Vec2{1, 10}, 2.0f));
    ExpectVecNear(Vec3{0, 0, -1}, MathUtils::GetPointOnDistance(Vec3{0, 0, 0}, Vec3{0, 0, 5}, -1.0f));
    EXPECT_EQ((Vec2{3, -8}), MathUtils::Mult(Vec2{1, 2}, Vec2{3, -4}));
    EXPECT_EQ((Vec3{2, 6, 12}), MathUtils::Mult(Vec3{1, 2, 3}, Vec3{2, 3, 4}));
    // The sign gives the turn direction: positive when the second vector is counterclockwise from
    // the first, negative when they are swapped.
    EXPECT_FLOAT_EQ(1.0f, MathUtils::CrossProduct2D(Vec2{1, 0}, Vec2{0, 1}));
    EXPECT_FLOAT_EQ(-1.0f, MathUtils::CrossProduct2D(Vec2{0, 1}, Vec2{1, 0}));

    ExpectVecNear(Vec2{1, 1}, MathUtils::CenterPoint(square));
    // An empty list has no average, so the result is the zero vector rather than a division by
    // zero.
    EXPECT_EQ((Vec2{0, 0}), MathUtils::CenterPoint(std::span<const Vec2>{}));
    EXPECT_EQ((Vec2{2, 2}), MathUtils::ClosestPoint(Vec2{3, 3}, square));
    EXPECT_EQ((Vec2{0, 0}), MathUtils::ClosestPoint(Vec2{1, 1}, square));  // all equally near: the first
    // Same search as ClosestPoint but with the list first and the point second.
    EXPECT_EQ((Vec2{2, 0}), MathUtils::ClosestPointToGiven(square, Vec2{3, -1}));
    // With nothing to choose from, both searches hand back the point they were given.
    EXPECT_EQ((Vec2{7, 7}), MathUtils::ClosestPoint(Vec2{7, 7}, std::span<const Vec2>{}));
    EXPECT_EQ((Vec3{1, 1, 1}), MathUtils::ClosestPointToGiven(std::span<const Vec3>{}, Vec3{1, 1, 1}));

    int x = 1, y = 2;
    MathUtils::Swap(x, y);
    EXPECT_EQ(2, x);
    EXPECT_EQ(1, y);
}

// The lines y = x and y = 4 − x meet at (2, 2), although each pair of points ends before it.
// Parallel lines give an empty optional, so the result has to be tested before it is read.
TEST(UtilsMathTest, IntersectFindsTheCrossingOfInfiniteLines) {
    const auto cross = MathUtils::Intersect(Vec2{0, 0}, Vec2{1, 1}, Vec2{0, 4}, Vec2{1, 3});
    ASSERT_TRUE(cross.has_value());
    ExpectVecNear(Vec2{2, 2}, *cross);  // beyond both given pairs of points
    EXPECT_FALSE(MathUtils::Intersect(Vec2{0, 0}, Vec2{1, 1}, Vec2{0, 1}, Vec2{1, 2}).has_value());
}

TEST(UtilsMathTest, IntersectLineSegments2DCases) {
    struct Case {
        const char* name;
        Vec2 p1s, p1e, p2s, p2e;
        bool crosses;
        Vec2 expected;
    };
    // Touching ends count as a crossing. When collinear segments overlap, the result is the middle
    // of the shared part: 2 to 4 gives 3, and 2 to 6 gives 4.
    const Case cases[] = {
        {"crossing", {0, 0}, {2, 2}, {0, 2}, {2, 0}, true, {1, 1}},
        {"touching at an end", {0, 0}, {2, 0}, {2, 0}, {2, 5}, true, {2, 0}},
        {"lines cross beyond the segments", {0, 0}, {1, 1}, {0, 4}, {1, 3}, false, {0, 0}},
        {"parallel apart", {0, 0}, {2, 0}, {0, 1}, {2, 1}, false, {0, 0}},
        {"collinear overlap", {0, 0}, {4, 0}, {2, 0}, {6, 0}, true, {3, 0}},
        {"collinear, one inside the other", {0, 0}, {10, 0}, {6, 0}, {2, 0}, true, {4, 0}},
        {"collinear apart", {0, 0}, {1, 0}, {2, 0}, {3, 0}, false, {0, 0}},
        {"one segment is a point on the other", {1, 1}, {1, 1}, {0, 0}, {2, 2}, true, {1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts at a value that no row expects. A miss therefore has to write (0, 0) to the
        // output, and leaving it untouched would fail.
        Vec2 at{9, 9};
        EXPECT_EQ(c.crosses, MathUtils::IntersectLineSegments2D(c.p1s, c.p1e, c.p2s, c.p2e, at));
        ExpectVecNear(c.expected, at);
    }
}

// Only values strictly between the ends move, so 0 and 1 stay. Avoid goes to the nearer end, while
// the preference flag picks the side whatever the distance: 0.7 goes to 0 when lower is preferred.
TEST(UtilsMathTest, AvoidPushesOutOfOpenIntervalsAndRectangles) {
    struct Case {
        float value, expected, preferLowerExpected, preferUpperExpected;
    };
    const Case cases[] = {
        {0.3f, 0, 0, 1}, {0.7f, 1, 0, 1}, {0.5f, 0, 0, 1},  // tie goes to lower
        {0.0f, 0, 0, 0}, {1.0f, 1, 1, 1}, {2.0f, 2, 2, 2}, {-1.0f, -1, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(c.expected, MathUtils::Avoid(c.value, 0.0f, 1.0f));
        EXPECT_EQ(c.preferLowerExpected, MathUtils::AvoidWithPreference(c.value, 0.0f, 1.0f, true));
        EXPECT_EQ(c.preferUpperExpected, MathUtils::AvoidWithPreference(c.value, 0.0f, 1.0f, false));
    }

    const Vec2 lo{0, 0}, hi{10, 10};
    // Leaves through the nearest side, along one axis only: (1, 4) is 1 from the left edge and
    // becomes (0, 4). For (8, 2.5) the right edge is 2 away and the bottom 2.5, so x changes.
    EXPECT_EQ((Vec2{0, 4}), MathUtils::AvoidRectangle(Vec2{1, 4}, lo, hi));
    EXPECT_EQ((Vec2{5, 10}), MathUtils::AvoidRectangle(Vec2{5, 9}, lo, hi));
    EXPECT_EQ((Vec2{10, 2.5f}), MathUtils::AvoidRectangle(Vec2{8, 2.5f}, lo, hi));
    EXPECT_EQ((Vec2{0, 2}), MathUtils::AvoidRectangle(Vec2{2, 2}, lo, hi));  // equal moves: along x
    EXPECT_EQ((Vec2{12, 5}), MathUtils::AvoidRectangle(Vec2{12, 5}, lo, hi));
    EXPECT_EQ((Vec2{0, 5}), MathUtils::AvoidRectangle(Vec2{0, 5}, lo, hi));  // on the edge is not inside
    EXPECT_EQ((Vec2{0, 4}), MathUtils::ClosestPointOutRectangle(Vec2{1, 4}, lo, hi));
    EXPECT_EQ((Vec2{-3, 4}), MathUtils::ClosestPointOutRectangle(Vec2{-3, 4}, lo, hi));
}

// The gap runs from x = 1 to x = 3, so x = 2 is 1 away from both rectangles and the later one
// wins. This is the reverse of ClosestPoint, where the first of equals wins.
TEST(UtilsMathTest, ClosestPointInRectanglesPrefersTheLaterOnATie) {
    const std::array<MathUtils::Rectangle, 2> rects{MathUtils::Rectangle{{0, 0}, {1, 1}},
                                                    MathUtils::Rectangle{{3, 0}, {4, 1}}};
    EXPECT_EQ((Vec2{1, 0.5f}), MathUtils::ClosestPointInRectangles(Vec2{1.5f, 0.5f}, rects));
    EXPECT_EQ((Vec2{3, 0.5f}), MathUtils::ClosestPointInRectangles(Vec2{2.5f, 0.5f}, rects));
    EXPECT_EQ((Vec2{3, 0.5f}), MathUtils::ClosestPointInRectangles(Vec2{2.0f, 0.5f}, rects));  // tie
    EXPECT_EQ((Vec2{0.5f, 0.5f}), MathUtils::ClosestPointInRectangles(Vec2{0.5f, 0.5f}, rects));
    // Without rectangles the point comes back unchanged.
    EXPECT_EQ((Vec2{9, 9}), MathUtils::ClosestPointInRectangles(Vec2{9, 9}, {}));
}

// Only a move that enters from outside is stopped. In the blocked rows the edge is met halfway:
// from (-2, 4) to (2, 6) that is at (0, 5), and the other half of the y move, 1, is then added
// along the edge to give (0, 6).
TEST(UtilsMathTest, CollisionWithRectanglePointStopsAtTheFacingEdge) {
    const Vec2 lo{0, 0}, hi{10, 10};
    struct Case {
        const char* name;
        Vec2 previous, point, expected;
    };
    const Case cases[] = {
        {"straight into the left edge", {-2, 5}, {2, 5}, {0, 5}},
        {"slanted into the left edge slides by half the move along it", {-2, 4}, {2, 6}, {0, 6}},
        {"down onto the top edge", {5, 12}, {7, 8}, {7, 10}},
        {"slanted up into the bottom edge", {-1, -3}, {2, 3}, {2, 0}},
        {"a move that misses", {-5, -5}, {-1, -1}, {-1, -1}},
        {"a move inside", {2, 2}, {3, 3}, {3, 3}},
        {"no move", {-1, 5}, {-1, 5}, {-1, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The new point comes before the previous one in the call, the opposite of the table's
        // order.
        ExpectVecNear(c.expected, MathUtils::CollisionWithRectanglePoint(c.point, c.previous, lo, hi));
    }
}

// ---- Logical ----

TEST(UtilsMathTest, LogicalAnyIsTrueWhenOneIsTrue) {
    // An empty list holds no true value, so the answer is false.
    EXPECT_FALSE(rw::Logical::Any({}));
    EXPECT_FALSE(rw::Logical::Any({false, false}));
    EXPECT_TRUE(rw::Logical::Any({false, true, false}));
    const std::array<bool, 3> flags{true, false, false};
    EXPECT_TRUE(rw::Logical::Any(flags));
}

// ---- Easing ----

TEST(UtilsMathTest, EasingCurvesAtKnownPoints) {
    struct Case {
        const char* name;
        float actual, expected;
    };
    // The cubic rows can be worked by hand: OutCubic(0.5) is 1 − 0.5³ and InOutCubic(0.25) is 4 *
    // 0.25³. OutBack passes 1 on its way, and Jump ends at 0 instead of 1. InOutElastic leaves the
    // 0 to 1 band by equal amounts on either side of the middle. The last row compares two calls,
    // because an amplitude below 1 and a period of 0 are replaced by defaults.
    const Case cases[] = {
        {"OutCubic(0.5)", Easing::OutCubic(0.5f), 0.875f},
        {"OutCubic(0)", Easing::OutCubic(0.0f), 0.0f},
        {"OutCubic(1)", Easing::OutCubic(1.0f), 1.0f},
        {"InOutCubic(0.25)", Easing::InOutCubic(0.25f), 0.0625f},
        {"InOutCubic(0.5)", Easing::InOutCubic(0.5f), 0.5f},
        {"InOutCubic(0.75)", Easing::InOutCubic(0.75f), 0.9375f},
        {"OutBack(0.5, 3)", Easing::OutBack(0.5f, 3.0f), 1.25f},
        {"OutBack(0.5, 1)", Easing::OutBack(0.5f, 1.0f), 1.0f},
        {"OutBack(1, 3)", Easing::OutBack(1.0f, 3.0f), 1.0f},
        {"Jump(0.125, 2, 2)", Easing::Jump(0.125f, 2, 2.0f), 0.765625f},
        {"Jump(1, 2, 2)", Easing::Jump(1.0f, 2, 2.0f), 0.0f},
        {"InOutElastic(0.5, 1.5, 1)", Easing::InOutElastic(0.5f, 1.5f, 1.0f), 0.5f},
        {"InOutElastic(0.4999, 1.5, 1)", Easing::InOutElastic(0.4999f, 1.5f, 1.0f), 0.5f},
        {"InOutElastic(0.25, 1.5, 1)", Easing::InOutElastic(0.25f, 1.5f, 1.0f), -0.0156f},
        {"InOutElastic(0.75, 1.5, 1)", Easing::InOutElastic(0.75f, 1.5f, 1.0f), 1.0156f},
        {"InOutElastic(0.75, 0.5, 0): amplitude 1, period 0.45", Easing::InOutElastic(0.75f, 0.5f, 0.0f),
         Easing::InOutElastic(0.75f, 1.0f, 0.45f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The elastic values in the table are rounded to four places, so they can match only
        // within a tolerance.
        EXPECT_NEAR(c.expected, c.actual, 1e-3f);
    }
    // The ends must be exact, so that a finished animation rests precisely on its target.
    EXPECT_EQ(0.0f, Easing::InOutElastic(0.0f, 1.5f, 1.0f));
    EXPECT_EQ(1.0f, Easing::InOutElastic(1.0f, 1.5f, 1.0f));
}

TEST(UtilsMathTest, EasingCurvesClampTheirProgress) {
    using Curve = float (*)(float);
    // The wrappers supply the extra arguments; lambdas without captures convert to plain function
    // pointers, so curves with different signatures fit one array.
    const Curve curves[] = {
        [](float t) { return Easing::OutCubic(t); },      [](float t) { return Easing::InOutCubic(t); },
        [](float t) { return Easing::OutBack(t, 3.0f); }, [](float t) { return Easing::InOutElastic(t, 1.5f, 1.0f); },
        [](float t) { return Easing::Jump(t, 2, 2.0f); },
    };
    for (std::size_t i = 0; i < std::size(curves); ++i) {
        SCOPED_TRACE(i);
        // Exact equality is possible because progress outside 0 to 1 is held at the nearer end
        // before the curve is used.
        EXPECT_EQ(curves[i](0.0f), curves[i](-0.5f));
        EXPECT_EQ(curves[i](1.0f), curves[i](7.0f));
    }
}

// ---- Buffer and DebugWatcher ----

TEST(UtilsMathTest, BufferOverwritesInSlotOrder) {
    rw::Buffer<std::string> buffer(3);
    EXPECT_EQ(3, buffer.Capacity());
    buffer.Write("a");
    buffer.Write("b");
    EXPECT_EQ((std::vector<std::string>{"a", "b"}), buffer.GetAll());
    EXPECT_EQ(2, buffer.Count());
    buffer.Write("c");
    buffer.Write("d");
    // The fourth write replaces the oldest entry, in the first slot. GetAll returns slot order
    // rather than age, so the newest entry comes first here and the count stays at the capacity.
    EXPECT_EQ((std::vector<std::string>{"d", "b", "c"}), buffer.GetAll());
    EXPECT_EQ(3, buffer.Count());

    buffer.Clear();
    EXPECT_EQ(0, buffer.Count());
    EXPECT_TRUE(buffer.GetAll().empty());
    // After Clear only the new entry may appear, so leftovers from the earlier writes would show
    // up here.
    buffer.Write("e");
    EXPECT_EQ((std::vector<std::string>{"e"}), buffer.GetAll());
}

// A size below one is raised to one slot, so each write replaces the one before and only the 2
// remains.
TEST(UtilsMathTest, BufferOfNoSizeGetsOneSlot) {
    for (int size : {0, -4}) {
        rw::Buffer<int> buffer(size);
        EXPECT_EQ(1, buffer.Capacity());
        buffer.Write(1);
        buffer.Write(2);
        EXPECT_EQ((std::vector<int>{2}), buffer.GetAll());
    }
}

TEST(UtilsMathTest, DebugWatcherCallsLeaveNoTrace) {
    engine::Preferences::ResetForTests();
    // Has to exist before the watcher calls, since it can only hold lines logged while it is
    // alive.
    engine::LogCapture log;
    rw::DebugWatcher::SetFloat("Speed", 2.0f);
    rw::DebugWatcher::SetInt("Level", 3);
    rw::DebugWatcher::SetBool("Flag", true);
    rw::DebugWatcher::SetString("Name", std::string("root"));
    rw::DebugWatcher::SetString(std::string(5000, 'k'), std::string(5000, 'v'));
    EXPECT_TRUE(log.Lines().empty());
    // The calls must not store their values as preferences either. Stored keys from other tests
    // would spoil this check, which is why the reset comes first; the one at the end leaves
    // nothing for later tests.
    for (const char* key : {"Speed", "Level", "Flag", "Name"}) EXPECT_FALSE(engine::Preferences::HasKey(key)) << key;
    engine::Preferences::ResetForTests();
}
