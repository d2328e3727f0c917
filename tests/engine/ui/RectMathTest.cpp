/*
 * Checks the arithmetic that places a UI element in its parent, fits the reference canvas to a
 * screen, and turns or scales an element about its pivot. Coordinates grow upward, so an anchor y
 * of 1 is the parent's top edge. Tables hold results worked out by hand, while the placement and
 * transform tests also run a function and its inverse and expect the starting value back. Hit
 * tests rest on the same transform: an element must be hit where it is drawn, and not at all once
 * it is flattened.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/RectMath.hpp"

using engine::Vec2;
using namespace engine::ui;

namespace {

constexpr Rect kCanvas{{0, 0}, {1080, 1920}};
constexpr Vec2 kReference{1080, 1920};

// The tolerance is absolute: floats near 1920 lie about 0.00012 apart, so the default leaves room
// for a few rounding steps at canvas scale.
void ExpectVecNear(Vec2 expected, Vec2 actual, float tolerance = 1e-3f) {
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
}

void ExpectRectNear(const Rect& expected, const Rect& actual) {
    ExpectVecNear(expected.min, actual.min);
    ExpectVecNear(expected.max, actual.max);
}

}  // namespace

// The anchors mark a span of the parent and sizeDelta is added to that span's size. The pivot sits
// at its own fraction along the span, moved by anchoredPosition. With equal anchors the span is
// empty, so sizeDelta is the whole size; with stretched ones a negative sizeDelta leaves margins.
TEST(RectMathTest, ComputesPointAndStretchedAnchors) {
    struct Case {
        const char* name;
        Rect parent;
        Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
        Rect expected;
    };
    // The slider marker, traced: the parent is 200 x 40, so 0.75 puts x at 100 + 150 = 250, and a
    // width of 20 gives 240..260. In y the span of 40 plus 10 makes 50, centred on 220: 195..245.
    const Case cases[] = {
        {"centred point",
         kCanvas,
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {200, 100},
         {{440, 910}, {640, 1010}}},
        {"bottom-left point, pivot at its corner",
         kCanvas,
         {0, 0},
         {0, 0},
         {0, 0},
         {10, 20},
         {100, 50},
         {{10, 20}, {110, 70}}},
        {"top-right point, pivot at its corner",
         kCanvas,
         {1, 1},
         {1, 1},
         {1, 1},
         {-10, -10},
         {100, 50},
         {{970, 1860}, {1070, 1910}}},
        {"point anchor, off-centre pivot",
         kCanvas,
         {0.5f, 0},
         {0.5f, 0},
         {0.25f, 0},
         {0, 40},
         {80, 80},
         {{520, 40}, {600, 120}}},
        {"full stretch with margins",
         kCanvas,
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-20, -40},
         {{10, 20}, {1070, 1900}}},
        {"stretch moved by the anchored position",
         kCanvas,
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {5, -5},
         {0, 0},
         {{5, -5}, {1085, 1915}}},
        {"top bar stretched horizontally",
         kCanvas,
         {0, 1},
         {1, 1},
         {0.5f, 1},
         {0, -50},
         {0, 100},
         {{0, 1770}, {1080, 1870}}},
        {"fill of a progress bar at 0.3",
         {{100, 200}, {300, 240}},
         {0, 0},
         {0.3f, 1},
         {0, 0.5f},
         {0, 0},
         {0, 0},
         {{100, 200}, {160, 240}}},
        {"slider marker at 0.75 of an offset parent",
         {{100, 200}, {300, 240}},
         {0.75f, 0},
         {0.75f, 1},
         {0.5f, 0.5f},
         {0, 0},
         {20, 10},
         {{240, 195}, {260, 245}}},
    };
    for (const Case& c : cases) {
        // The comparisons sit inside helpers, so without the trace a failure would not tell which
        // case it came from.
        SCOPED_TRACE(c.name);
        ExpectRectNear(c.expected,
                       ComputeRect(c.parent, c.anchorMin, c.anchorMax, c.pivot, c.anchoredPosition, c.sizeDelta));
    }
}

TEST(RectMathTest, SettingTheSizeKeepsThePivotInPlace) {
    const Vec2 anchorMin{0.2f, 0.1f}, anchorMax{0.6f, 0.1f}, pivot{0.25f, 0.75f}, position{30, -12};
    const Rect before = ComputeRect(kCanvas, anchorMin, anchorMax, pivot, position, {0, 60});
    // The anchor span is 0.4 * 1080 = 432 wide and 0 high, so a size of 500 x 90 needs a delta of
    // (68, 90). The pivot point stays at (354, 180) before and after.
    const Vec2 sizeDelta = SizeDeltaForSize(kCanvas, anchorMin, anchorMax, {500, 90});
    const Rect after = ComputeRect(kCanvas, anchorMin, anchorMax, pivot, position, sizeDelta);
    ExpectVecNear({500, 90}, after.Size());
    ExpectVecNear(before.PointAt(pivot), after.PointAt(pivot));
}

TEST(RectMathTest, PlacementForRectInvertsComputeRect) {
    const Rect parent{{-40, 10}, {360, 810}};
    const Rect target{{-15, 100}, {250, 180}};
    // Rows hold anchorMin, anchorMax and pivot, in the order the loop indexes them. In the
    // full-stretch row the parent is 400 x 800 and the target 265 x 80, so sizeDelta must come out
    // as (-135, -720).
    const Vec2 anchorSets[][3] = {
        {{0, 0}, {0, 0}, {0, 0}},
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}},
        {{0, 0}, {1, 1}, {0.3f, 0.9f}},
        {{0.1f, 1}, {0.9f, 1}, {1, 1}},
    };
    for (const auto& anchors : anchorSets) {
        const AnchoredPlacement placement = PlacementForRect(parent, anchors[0], anchors[1], anchors[2], target);
        ExpectRectNear(target, ComputeRect(parent, anchors[0], anchors[1], anchors[2], placement.anchoredPosition,
                                           placement.sizeDelta));
    }
}

TEST(RectMathTest, CanvasScaleForThePortraitReference) {
    struct Case {
        Vec2 screen;
        float match;
        float expectedScale;
    };
    // Match 0 takes the width ratio and 1 the height ratio; between them the ratios blend as
    // powers, so 1 and 1.25 give about 1.118 at 0.5, not the plain average 1.125. A side of zero
    // or less gives scale 1.
    const Case cases[] = {
        {{1080, 1920}, 0.0f, 1.0f},
        {{1080, 1920}, 1.0f, 1.0f},
        {{720, 1280}, 0.0f, 2.0f / 3.0f},
        {{720, 1280}, 0.5f, 2.0f / 3.0f},
        {{1440, 2560}, 1.0f, 4.0f / 3.0f},
        {{1080, 2400}, 0.0f, 1.0f},
        {{1080, 2400}, 1.0f, 1.25f},
        {{1080, 2400}, 0.5f, std::sqrt(1.25f)},  // geometric mean of the two ratios
        {{1536, 2048}, 0.0f, 1536.0f / 1080.0f},
        {{1536, 2048}, 1.0f, 2048.0f / 1920.0f},
        {{1080, 2400}, 2.0f, 1.25f},
        {{1080, 2400}, -1.0f, 1.0f},  // match is clamped
        {{0, 1920}, 0.5f, 1.0f},
        {{1080, -5}, 0.5f, 1.0f},  // no screen yet
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y << " match " << c.match);
        EXPECT_NEAR(CanvasScale(c.screen, kReference, c.match), c.expectedScale, 1e-5f);
    }
}

// The canvas is the screen divided by the scale. At match 0.5 neither side of the tall screen
// keeps the reference length (about 966 x 2147), but the area equals the reference's.
TEST(RectMathTest, CanvasSizeKeepsTheMatchedAxisAtTheReference) {
    ExpectVecNear({1080, 2400}, CanvasSize({1080, 2400}, kReference, 0.0f));
    ExpectVecNear({864, 1920}, CanvasSize({1080, 2400}, kReference, 1.0f));
    ExpectVecNear({1080, 1920}, CanvasSize({720, 1280}, kReference, 0.5f));
    const Vec2 blended = CanvasSize({1080, 2400}, kReference, 0.5f);
    ExpectVecNear({1080.0f / std::sqrt(1.25f), 2400.0f / std::sqrt(1.25f)}, blended);
}

TEST(RectMathTest, TransformAboutPivotRoundTrips) {
    const PivotTransform transforms[] = {
        {{0, 0}, 90.0f, {1, 1}},
        {{100, 50}, 30.0f, {2, 0.5f}},
        {{-20, 7}, -135.0f, {-1, 1.5f}},
    };
    const Vec2 points[] = {{0, 0}, {1, 0}, {130, -40}, {-75.5f, 12.25f}};
    for (const PivotTransform& t : transforms) {
        for (Vec2 p : points) {
            const auto back = InverseTransformAboutPivot(t, TransformAboutPivot(t, p));
            // ASSERT leaves the test here, since reading an empty optional on the next line would
            // be undefined.
            ASSERT_TRUE(back.has_value());
            ExpectVecNear(p, *back, 1e-3f);
        }
    }
    // A round trip would also pass if both directions turned the wrong way, so fixed points settle
    // it: positive degrees take +x to +y, scale stretches the distance from the pivot (10 becomes
    // 20), and the pivot stays put.
    ExpectVecNear({0, 1}, TransformAboutPivot({{0, 0}, 90.0f, {1, 1}}, {1, 0}), 1e-6f);
    ExpectVecNear({120, 50}, TransformAboutPivot({{100, 50}, 0.0f, {2, 2}}, {110, 50}), 1e-6f);
    ExpectVecNear({100, 50}, TransformAboutPivot({{100, 50}, 77.0f, {3, 3}}, {100, 50}), 1e-6f);
}

TEST(RectMathTest, RotatedElementIsHitWhereItIsDrawn) {
    // A 100 x 20 bar centred on (0, 0), turned a quarter to stand upright.
    const Rect bar{{-50, -10}, {50, 10}};
    const PivotTransform upright{{0, 0}, 90.0f, {1, 1}};
    EXPECT_TRUE(HitTest(bar, upright, {0, 40}));
    EXPECT_TRUE(HitTest(bar, upright, {-9, -45}));
    // Inside the bar as laid out, but outside the upright one, which covers -10..10 by -50..50.
    EXPECT_FALSE(HitTest(bar, upright, {40, 0}));
    EXPECT_FALSE(HitTest(bar, upright, {0, 55}));

    // Pivot at the bar's left end, turned 45 degrees and doubled: it reaches (141, 141).
    const PivotTransform tilted{{-50, 0}, 45.0f, {2, 2}};
    // This point is 140 from the pivot along the tilted bar, which halves to 70 of its 100 length.
    // In the miss below, the offset (90, 0) comes back as about (32, -32), beyond the half height
    // of 10.
    EXPECT_TRUE(HitTest(bar, tilted, {-50 + 140.0f / std::sqrt(2.0f), 140.0f / std::sqrt(2.0f)}));
    EXPECT_FALSE(HitTest(bar, tilted, {40, 0}));
}

// A zero scale on one axis is enough to leave no inverse, so even the pivot itself is not hit.
TEST(RectMathTest, CollapsedElementIsNeverHit) {
    const Rect button{{0, 0}, {100, 100}};
    EXPECT_FALSE(HitTest(button, {{50, 50}, 0.0f, {0, 0}}, {50, 50}));
    EXPECT_FALSE(HitTest(button, {{50, 50}, 0.0f, {1, 0}}, {50, 50}));
    EXPECT_FALSE(InverseTransformAboutPivot({{50, 50}, 0.0f, {0, 1}}, {50, 50}).has_value());
    // A tiny scale still inverts: the offset 0.5 / 0.01 is 50, which lands on the corner (100,
    // 100), and the edge counts as inside.
    EXPECT_TRUE(HitTest(button, {{50, 50}, 0.0f, {0.01f, 0.01f}}, {50.5f, 50.5f}));
}
