/*
 * Runs position, scale, float and shake tweens over harness frames and checks their end values,
 * delays, loops, callbacks and early ends. A tween is set up through chained calls and then
 * advanced by the scene's frames, so each test creates tweens, runs a number of frames and reads
 * the transform. End values are compared after at least the full duration has passed.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Tween.hpp"
#include "tests/support/EngineHarness.hpp"

namespace rw::test {
namespace {
using engine::Ease;
using engine::Tweens::MoveBy;
using engine::Tweens::ScaleTo;

struct TweenFixture : ::testing::Test {
    EngineHarness h;
    engine::GameObject* o = nullptr;
    TweenFixture() { o = h.Scene().CreateObject("O"); }
};

TEST_F(TweenFixture, RelativeMovesAddUp) {
    MoveBy(o->transform(), {10, 0, 0}, 1.0f).SetEase(Ease::Linear);
    // Runs at the same time as the first move on the same transform. Each move must add only its
    // own offset; one that wrote absolute positions would wipe out the other's share.
    MoveBy(o->transform(), {0, 4, 0}, 0.5f).SetEase(Ease::OutBack);
    h.Frame(0.1f);  // tweens created outside a frame start with the next one
    h.Frames(10, 0.1f);
    EXPECT_NEAR(o->transform().LocalPosition().x, 10.0f, 1e-4f);
    EXPECT_NEAR(o->transform().LocalPosition().y, 4.0f, 1e-4f);
    // A move back from wherever it is now returns it exactly.
    MoveBy(o->transform(), {-10, -4, 0}, 0.5f).SetEase(Ease::InBack);
    h.Frames(6, 0.1f);
    EXPECT_NEAR(o->transform().LocalPosition().x, 0.0f, 1e-4f);
    EXPECT_NEAR(o->transform().LocalPosition().y, 0.0f, 1e-4f);
}

TEST_F(TweenFixture, OutBackOvershootsAndEndsExactly) {
    ScaleTo(o->transform(), {1, 1, 1}, 0.5f).SetEase(Ease::OutBack);
    // Set after the tween was made but before a frame has run, so the growth begins at 0: the
    // start value is read when the tween starts.
    o->transform().SetLocalScale({0, 0, 0});
    float peak = 0;
    for (int i = 0; i < 10; ++i) {
        h.Frame(0.05f);
        peak = std::max(peak, o->transform().LocalScale().x);
    }
    // The target is 1, so a peak above 1.05 proves that the ease went past it before settling.
    EXPECT_GT(peak, 1.05f);
    EXPECT_FLOAT_EQ(o->transform().LocalScale().x, 1.0f);
}

TEST_F(TweenFixture, DelayTakesStartValuesWhenItEnds) {
    // Grow 0 → 1 in 0.5 s, then pulse 1 → 1.1 as a yoyo starting after 0.5 s.
    o->transform().SetLocalScale({0, 0, 0});
    ScaleTo(o->transform(), {1, 1, 1}, 0.5f).SetEase(Ease::Linear);
    // The pulse must take its start value when the delay ends, at scale 1. Read at creation it
    // would be 0, and the yoyo would swing back to 0 instead of 1.
    ScaleTo(o->transform(), {1.1f, 1.1f, 1.1f}, 0.5f)
        .SetDelay(0.5f)
        .SetLoops(-1, engine::LoopType::Yoyo)
        .SetEase(Ease::Linear);
    // Three blocks of 0.5 s: the growth ends at 1, the pulse reaches 1.1, and its way back ends at
    // 1.
    h.Frames(5, 0.1f);
    EXPECT_NEAR(o->transform().LocalScale().x, 1.0f, 1e-4f);
    h.Frames(5, 0.1f);
    EXPECT_NEAR(o->transform().LocalScale().x, 1.1f, 1e-4f);
    h.Frames(5, 0.1f);
    EXPECT_NEAR(o->transform().LocalScale().x, 1.0f, 1e-4f);
    EXPECT_EQ(h.Scene().Tweens().Count(), 1);  // the pulse never ends
}

TEST_F(TweenFixture, KillingAnObjectsTweensStopsThemWithoutCompleting) {
    bool completed = false;
    MoveBy(o->transform(), {10, 0, 0}, 1.0f).OnComplete([&] { completed = true; });
    h.Frame(0.1f);
    h.Frames(3, 0.1f);
    const float x = o->transform().LocalPosition().x;
    engine::Tweens::Kill(*o);
    // Two more seconds, well past the tween's length, so a tween that was still alive would have
    // moved the object and called back.
    h.Frames(20, 0.1f);
    EXPECT_FALSE(completed);
    EXPECT_EQ(o->transform().LocalPosition().x, x);
}

TEST_F(TweenFixture, CompletionCallbackAndTimeScale) {
    int completed = 0;
    MoveBy(o->transform(), {1, 0, 0}, 0.3f).OnComplete([&] { ++completed; });
    float value = 0;
    // Reads and writes the local through the two lambdas, so value has to outlive the tween's
    // frames.
    engine::Tweens::FloatTo(
        *o, [&] { return value; }, [&](float v) { value = v; }, 2.0f, 0.2f)
        .SetUnscaled();
    h.Frame(0.1f);
    engine::Time::SetTimeScale(0);
    // One second at time scale 0: the unscaled tween finishes, while the move stands still and
    // does not complete.
    h.Frames(10, 0.1f);
    EXPECT_EQ(completed, 0);
    EXPECT_FLOAT_EQ(value, 2.0f);
    engine::Time::SetTimeScale(1);
    h.Frames(3, 0.1f);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenFixture, ShakeReturnsToWhereItWas) {
    o->transform().SetLocalPosition({3, 4, -10});
    engine::Tweens::ShakePosition(o->transform(), 0.5f, 1.0f);
    h.Frame(0.02f);
    bool moved = false;
    // 30 frames of 0.02 s make 0.6 s, longer than the 0.5 s shake, so the last frames show the
    // position it returns to.
    for (int i = 0; i < 30; ++i) {
        h.Frame(0.02f);
        moved = moved || engine::Vec3::Distance(o->transform().LocalPosition(), {3, 4, -10}) > 0.1f;
    }
    EXPECT_TRUE(moved);
    EXPECT_NEAR(o->transform().LocalPosition().x, 3.0f, 1e-4f);
    EXPECT_NEAR(o->transform().LocalPosition().y, 4.0f, 1e-4f);
}

TEST_F(TweenFixture, TweensDieWithTheirObject) {
    MoveBy(o->transform(), {1, 0, 0}, 1.0f);
    h.Scene().Destroy(o);
    h.Frames(3, 0.1f);
    EXPECT_EQ(h.Scene().Tweens().Count(), 0);
}

}  // namespace
}  // namespace rw::test
