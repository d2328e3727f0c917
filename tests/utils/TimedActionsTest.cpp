/*
 * Checks when timed callbacks run, how often and with what progress. The scene-bound loops and
 * delays are started on a component and then advance as the harness plays frames, so elapsed time
 * is the sum of the chosen steps and needs no waiting. Progress loops take their first step inside
 * the starting call, while delays wait for a later frame. The PelnorAsync tests have no scene:
 * they wait in real time and drain the main thread queue themselves, without which no callback
 * would run.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/core/MainThreadQueue.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Time.hpp"
#include "tests/support/EngineHarness.hpp"
#include "utils/PelnorAsync.hpp"
#include "utils/TimedActions.hpp"

namespace rw::test {
namespace {
namespace PE = rw::PelnorExtensions;

// An empty component that serves as the owner the routines are started on.
class Executer : public engine::Component {};

struct TimedFixture : ::testing::Test {
    EngineHarness h;
    Executer* exe = nullptr;
    TimedFixture() {
        exe = h.Scene().CreateObject("Exe")->AddComponent<Executer>();
        h.Frame(0.1f);  // a frame so that Δ is the steady step from here on
    }
};

TEST_F(TimedFixture, ProgressLoopStepsFirstInTheCallingFrameUnclampedThenExactlyOne) {
    std::vector<float> values;
    // Each step adds 0.1 / 0.25 = 0.4. The step that passes the end is handed on as 1.2, and the
    // next frame closes with exactly 1.
    PE::DoForSeconds(*exe, 0.25f, [&](float t) { values.push_back(t); });
    EXPECT_EQ(values.size(), 1u);  // inside the call
    h.Frames(4, 0.1f);
    ASSERT_EQ(values.size(), 4u);
    EXPECT_FLOAT_EQ(values[0], 0.4f);
    EXPECT_FLOAT_EQ(values[1], 0.8f);
    EXPECT_NEAR(values[2], 1.2f, 1e-6f);
    EXPECT_EQ(values[3], 1.0f);
    EXPECT_EQ(h.Scene().Tasks().Count(), 0);
}

TEST_F(TimedFixture, PlainActionLoopRunsEveryStepAndOnceMore) {
    int calls = 0;
    // The first step is taken inside the call with the step of the last frame, so that one has to
    // be 0.5 already and not the fixture's 0.1.
    h.Frame(0.5f);
    PE::DoForSeconds(*exe, 2.0f, [&] { ++calls; });
    h.Frames(10, 0.5f);
    EXPECT_EQ(calls, 5);  // 4 loop calls and the final call, in 5 consecutive frames
}

TEST_F(TimedFixture, TimeScaleZeroFreezesScaledLoopsButNotRealtimeOnes) {
    std::vector<float> scaled, real;
    engine::Time::SetTimeScale(0);
    // Without this frame the first step would still count the unscaled 0.1 from before the change.
    h.Frame(0.1f);
    PE::DoForSeconds(*exe, 0.3f, [&](float t) { scaled.push_back(t); });
    PE::DoForSecondsRealtime(*exe, 0.3f, [&](float t) { real.push_back(t); });
    h.Frames(10, 0.1f);
    // One step inside the call and one in each of the 10 frames. The progress stays at 0, so the
    // loop does not end.
    EXPECT_EQ(scaled.size(), 11u);
    for (float t : scaled) EXPECT_EQ(t, 0.0f);
    EXPECT_EQ(real.back(), 1.0f);
    // The scale is set through a static call and not on the harness, so the test puts it back
    // itself.
    engine::Time::SetTimeScale(1);
}

TEST_F(TimedFixture, DelaysAndStopping) {
    int fired = 0;
    PE::DoAfterSeconds(*exe, 1.0f);  // no actions: waits and ends
    PE::DoAfterSeconds(
        *exe, 0.3f, [&] { ++fired; }, [&] { fired += 10; });
    h.Frames(2, 0.1f);
    EXPECT_EQ(fired, 0);
    h.Frame(0.1f);
    // 1 + 10: both actions ran once, in the same frame.
    EXPECT_EQ(fired, 11);

    float last = -1;
    auto handle = PE::DoForSeconds(*exe, 1.0f, [&](float t) { last = t; });
    h.Frames(3, 0.1f);
    exe->StopTask(handle);
    h.Frames(20, 0.1f);
    // 0.1 inside the call and 0.1 in each of three frames.
    EXPECT_NEAR(last, 0.4f, 1e-6f);  // stopped halfway: no final call with 1
    h.Frames(20, 0.1f);
    // This also covers the delay without actions, whose second has long passed.
    EXPECT_EQ(h.Scene().Tasks().Count(), 0);
}

TEST_F(TimedFixture, PredicateLoops) {
    int calls = 0;
    // A condition that is false at the start ends the routine within the call, without running the
    // action.
    auto ended = PE::DoWhile(*exe, [] { return false; }, {[&] { ++calls; }});
    EXPECT_FALSE(h.Scene().Tasks().IsRunning(ended));
    int left = 3;
    PE::DoWhile(*exe, [&] { return left > 0; }, {[&] {
        ++calls;
        --left;
    }});
    h.Frames(5, 0.1f);
    EXPECT_EQ(calls, 3);
    bool ready = false;
    int when = 0;
    PE::DoWhen(*exe, [&] { return ready; }, {[&] { ++when; }});
    h.Frames(2, 0.1f);
    ready = true;
    h.Frame(0.1f);
    EXPECT_EQ(when, 1);
    // Like the delays, DoWhen acts in a later frame even when the condition holds at the call.
    PE::DoWhen(*exe, [&] { return ready; }, {[&] { ++when; }});
    EXPECT_EQ(when, 1);
    h.Frame(0.1f);
    EXPECT_EQ(when, 2);
    int until = 0;
    PE::DoUntil(*exe, [&] { return until >= 2; }, {[&] { ++until; }});
    // More frames than the two calls need, to show that the loop has stopped.
    h.Frames(4, 0.1f);
    EXPECT_EQ(until, 2);
}

TEST_F(TimedFixture, ACallbackThatThrowsEndsItsRoutineOnly) {
    int after = 0;
    PE::DoAfterSeconds(
        *exe, 0.1f, [] { throw std::runtime_error("bad callback"); }, [&] { ++after; });
    int other = 0;
    PE::DoAfterSeconds(*exe, 0.1f, [&] { ++other; });
    h.Frames(2, 0.1f);
    // The exception skips the remaining action of its own routine, while the other routine still
    // fires.
    EXPECT_EQ(after, 0);
    EXPECT_EQ(other, 1);
}

TEST(PelnorAsync, DelayTruncatesToWholeMillisecondsAndRunsOnTheMainThread) {
    EXPECT_EQ(PelnorAsync::DelayMilliseconds(0.0015f), 1);
    EXPECT_EQ(PelnorAsync::DelayMilliseconds(0.0009f), 0);
    // The product is 2147483500, which single precision rounds to 2147483520, the largest float
    // below 2^31.
    EXPECT_EQ(PelnorAsync::DelayMilliseconds(2147483.5f), 2147483520);  // the longest delay a float gives
    const auto main = std::this_thread::get_id();
    std::thread::id ranOn;
    auto op = PelnorAsync::DoAfterSeconds(0.001f, {[&] { ranOn = std::this_thread::get_id(); }});
    // The callback runs inside Drain, on the thread that calls it. The limit of 500 rounds keeps a
    // lost callback from hanging the test.
    for (int i = 0; i < 500 && !op->done; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        engine::MainThreadQueue::Drain();
    }
    EXPECT_TRUE(op->done);
    EXPECT_EQ(ranOn, main);
    auto failing = PelnorAsync::DoAfterSeconds(0, {[] { throw std::runtime_error("x"); }, [] { FAIL(); }});
    for (int i = 0; i < 500 && !failing->done; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        engine::MainThreadQueue::Drain();
    }
    EXPECT_TRUE(failing->error != nullptr);
}

TEST(PelnorAsync, ADelayThatCannotBeWaitedCompletesAtOnceWithAnErrorAndCallsNothing) {
    // 2147483.75 s is just past the limit: times 1000 it rounds to 2^31, one more than a 32-bit
    // int holds.
    for (const float seconds : {-0.001f, -5.0f, std::numeric_limits<float>::quiet_NaN(), 2147483.75f, 1e30f,
                                std::numeric_limits<float>::infinity()}) {
        EXPECT_FALSE(PelnorAsync::DelayMilliseconds(seconds)) << seconds;
        bool called = false;
        auto op = PelnorAsync::DoAfterSeconds(seconds, {[&] { called = true; }});
        EXPECT_TRUE(op->done) << seconds;
        // This has to stop the test on failure, because rethrowing a null exception_ptr is
        // undefined.
        ASSERT_TRUE(op->error != nullptr) << seconds;
        EXPECT_THROW(std::rethrow_exception(op->error), std::out_of_range);
        // Gives a callback queued by mistake the chance to run before the check.
        engine::MainThreadQueue::Drain();
        EXPECT_FALSE(called) << seconds;
    }
}

}  // namespace
}  // namespace rw::test
