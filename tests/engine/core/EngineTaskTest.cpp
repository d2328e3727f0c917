/*
 * Steps coroutine tasks frame by frame and checks when they resume, in what order nested ones run,
 * and what ends them. StartTask on a component runs a task up to its first wait, and the scene's
 * task scheduler resumes it during later harness frames. The coroutines report through pointers to
 * locals of the test, so those locals must outlive the frames that are run.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/core/Scene.hpp"
#include "engine/core/Time.hpp"
#include "engine/diagnostics/Log.hpp"
#include "tests/support/EngineHarness.hpp"

namespace rw::test {
namespace {
using engine::Task;

class Host : public engine::Component {};

// Logs 1 in the starting call, 2 in the next frame and 3 half a second later, so the log shows how
// far a task got before it was stopped.
Task Steps(std::vector<int>* log) {
    log->push_back(1);
    co_await engine::WaitNextFrame{};
    log->push_back(2);
    co_await engine::WaitSeconds{0.5f};
    log->push_back(3);
}

struct TaskFixture : ::testing::Test {
    EngineHarness h;
    Host* host = nullptr;
    // Needs the harness, which is declared first and is therefore built before this body runs.
    TaskFixture() { host = h.Scene().CreateObject("Host")->AddComponent<Host>(); }
};

TEST_F(TaskFixture, FirstStepRunsInsideTheStartingCall) {
    std::vector<int> log;
    auto handle = host->StartTask(Steps(&log));
    EXPECT_EQ(log, (std::vector<int>{1}));
    EXPECT_TRUE(h.Scene().Tasks().IsRunning(handle));
    h.Frame(1.0f / 60);
    EXPECT_EQ(log, (std::vector<int>{1, 2}));
    // Thirty steps of 1/60 s end a wait of 0.5 s, not a frame late.
    h.Frames(29, 1.0f / 60);
    // The wait began in the frame that logged 2. The 29 frames since then make about 0.483 s, so 3
    // must not be there yet.
    EXPECT_EQ(log.size(), 2u);
    h.Frame(1.0f / 60);
    EXPECT_EQ(log, (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(h.Scene().Tasks().IsRunning(handle));
}

TEST_F(TaskFixture, ScaledWaitsStandStillAtTimeScaleZeroWhileRealWaitsGoOn) {
    int scaled = 0, real = 0;
    // Takes the counter as a parameter because a coroutine keeps its parameters in its own frame.
    // Captures would stay in the lambda object, which the coroutine does not keep alive.
    auto waitScaled = [](int* n) -> Task {
        co_await engine::WaitSeconds{0.2f};
        ++*n;
    };
    auto waitReal = [](int* n) -> Task {
        co_await engine::WaitRealSeconds{0.2f};
        ++*n;
    };
    host->StartTask(waitScaled(&scaled));
    host->StartTask(waitReal(&real));
    engine::Time::SetTimeScale(0);
    // One second of real time, five times the wait, while scaled time stands still.
    h.Frames(20, 0.05f);
    EXPECT_EQ(scaled, 0);
    EXPECT_EQ(real, 1);
    engine::Time::SetTimeScale(1);
    // The scaled wait gained nothing while stopped, so it needs its full 0.2 s now; five frames
    // give 0.25 s.
    h.Frames(5, 0.05f);
    EXPECT_EQ(scaled, 1);
}

TEST_F(TaskFixture, StoppingEndsTasksWithoutFurtherCalls) {
    std::vector<int> log;
    auto handle = host->StartTask(Steps(&log));
    host->StopTask(handle);
    h.Frames(5, 0.5f);
    EXPECT_EQ(log, (std::vector<int>{1}));

    log.clear();
    host->StartTask(Steps(&log));
    host->StartTask(Steps(&log));
    host->StopAllTasks();
    h.Frames(3, 0.5f);
    EXPECT_EQ(log, (std::vector<int>{1, 1}));
}

TEST_F(TaskFixture, DeactivatingOrDestroyingTheOwnerStopsItsTasks) {
    std::vector<int> log;
    host->StartTask(Steps(&log));
    // Switched off and on again with no frame between: the stopped task must not come back with
    // its owner.
    host->object().SetActive(false);
    host->object().SetActive(true);
    h.Frames(3, 0.5f);
    EXPECT_EQ(log, (std::vector<int>{1}));

    host->StartTask(Steps(&log));
    h.Scene().Destroy(&host->object());  // takes effect at the end of the next frame
    h.Frames(3, 0.5f);
    // The second task logs 1 at its start and 2 in the frame that still runs before the
    // destruction takes effect. Its 3 never comes.
    EXPECT_EQ(log, (std::vector<int>{1, 1, 2}));
    EXPECT_EQ(h.Scene().Tasks().Count(), 0);
}

Task StopsItself(Host* host, engine::TaskHandle* self, int* after) {
    // The handle is assigned only after StartTask returns, and the first step runs inside that
    // call. This wait makes sure that *self is set before it is read.
    co_await engine::WaitNextFrame{};
    host->StopTask(*self);
    ++*after;  // the current step still finishes
    co_await engine::WaitNextFrame{};
    ++*after;
}

TEST_F(TaskFixture, ATaskCanStopItself) {
    engine::TaskHandle handle;
    int after = 0;
    handle = host->StartTask(StopsItself(host, &handle, &after));
    h.Frames(3, 0.1f);
    EXPECT_EQ(after, 1);
}

Task Inner(std::vector<int>* log) {
    log->push_back(10);
    co_await engine::WaitNextFrame{};
    log->push_back(11);
}

Task Outer(std::vector<int>* log) {
    log->push_back(0);
    // Inner's first step runs at once, with no frame between 0 and 10. When Inner ends, Outer goes
    // on in the same frame, so 11 and 1 appear together.
    co_await Inner(log);
    log->push_back(1);
    co_await engine::WaitNextFrame{};
    log->push_back(2);
}

TEST_F(TaskFixture, AwaitingATaskRunsItToItsEnd) {
    std::vector<int> log;
    host->StartTask(Outer(&log));
    EXPECT_EQ(log, (std::vector<int>{0, 10}));
    h.Frame(0.1f);
    EXPECT_EQ(log, (std::vector<int>{0, 10, 11, 1}));
    h.Frame(0.1f);
    EXPECT_EQ(log, (std::vector<int>{0, 10, 11, 1, 2}));
}

Task Throws() {
    // Moves the throw out of StartTask and into a frame, where the scheduler has to deal with it.
    co_await engine::WaitNextFrame{};
    throw std::runtime_error("boom");
}

TEST_F(TaskFixture, AnExceptionEndsTheTaskAndIsReported) {
    engine::LogCapture capture;
    host->StartTask(Throws());
    h.Frame(0.1f);
    EXPECT_TRUE(capture.Contains("boom"));
    EXPECT_EQ(h.Scene().Tasks().Count(), 0);
}

Task WaitsWithLargeCaptures(int* hits) {
    const double a = 1, b = 2, c = 3;  // more than a std::function keeps without a heap block
    // The predicate counts its own calls and first holds on the third, when the count of 3 is
    // above 2. A count that started again with some copy would show here, but it is kept behind a
    // pointer.
    co_await engine::WaitUntil{[a, b, c, hits] { return a + b + c > 0 && ++*hits > 2; }};
    *hits = 100;
}

TEST_F(TaskFixture, APredicateWithLargeCapturesIsOwnedOnce) {
    int hits = 0;
    host->StartTask(WaitsWithLargeCaptures(&hits));
    h.Frames(4, 0.1f);
    EXPECT_EQ(hits, 100);
}

TEST_F(TaskFixture, PredicateAndEndOfFrameWaits) {
    int flag = 0, done = 0;
    auto until = [](int* f, int* d) -> Task {
        co_await engine::WaitUntil{[f] { return *f == 1; }};
        ++*d;
    };
    host->StartTask(until(&flag, &done));
    h.Frames(3, 0.1f);
    EXPECT_EQ(done, 0);
    flag = 1;
    h.Frame(0.1f);
    EXPECT_EQ(done, 1);
    // A predicate that already holds still waits: the task goes on in the next frame's task phase.
    host->StartTask(until(&flag, &done));
    EXPECT_EQ(done, 1);
    h.Frame(0.1f);
    EXPECT_EQ(done, 2);

    std::vector<int> frames;
    auto endOfFrame = [](std::vector<int>* f) -> Task {
        // Two waits give two entries, so the third frame below adds none.
        for (int i = 0; i < 2; ++i) {
            co_await engine::WaitEndOfFrame{};
            f->push_back(static_cast<int>(engine::Time::FrameCount()));
        }
    };
    const int start = static_cast<int>(engine::Time::FrameCount());
    host->StartTask(endOfFrame(&frames));
    h.Frames(3, 0.1f);
    EXPECT_EQ(frames, (std::vector<int>{start + 1, start + 2}));
}

}  // namespace
}  // namespace rw::test
