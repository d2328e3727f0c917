// The window shell's pieces that need no display: frame pacing, which frames are drawn, the save
// guard, the screenshot schedule, the frame statistics and gamepad rumble.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/core/Settings.hpp"
#include "engine/diagnostics/AllocationCounter.hpp"
#include "engine/haptics/RumbleHaptics.hpp"
#include "engine/shell/FramePacer.hpp"
#include "engine/shell/FrameStats.hpp"
#include "engine/shell/RedrawGate.hpp"
#include "engine/shell/SaveGuard.hpp"
#include "engine/shell/ScreenshotSchedule.hpp"

namespace rw::test {
namespace {

using namespace engine;

// Exercises the shell helpers with hand-fed times, pictures and counts, so that results follow
// from the numbers in the test and not from the machine's speed. The pacer turns clock readings
// into steps and waits, the redraw gate decides whether a picture is worth drawing, and the
// statistics add up recorded frames. The helpers carry state from call to call, so the order of
// calls within a test matters. The save guard alone involves a second thread, which contends for
// the frame's mutex.
TEST(FramePacerTest, StepsFollowTheClockCappedAndRestartAfterAPause) {
    FramePacer pacer(0.0, 0.25f);
    EXPECT_FLOAT_EQ(pacer.BeginFrame(100.0, 60), 1.0f / 60) << "the first frame counts one frame";
    EXPECT_NEAR(pacer.BeginFrame(100.02, 60), 0.02f, 1e-5f);
    // The clock moved 105.0 - 100.02 = 4.98 seconds, which the cap given to the constructor cuts
    // to 0.25.
    EXPECT_FLOAT_EQ(pacer.BeginFrame(105.0, 60), 0.25f) << "a stall counts as the longest frame";
    // Without the reset the next step would be the capped 0.25, as the clock jumps 95 seconds.
    // With it there is no earlier reading, so the step comes from the rate: 1 / 30.
    pacer.ResetClock();
    EXPECT_FLOAT_EQ(pacer.BeginFrame(200.0, 30), 1.0f / 30) << "the time in the background is not counted";
    EXPECT_NEAR(pacer.BeginFrame(200.01, 30), 0.01f, 1e-5f);

    // A non-zero first argument fixes the step: the clock readings 0.0, 0.001 and 9.0 all give
    // 0.05, and neither the rate nor the cap plays a part.
    FramePacer fixed(0.05, 0.25f);
    for (double now : {0.0, 0.001, 9.0}) EXPECT_FLOAT_EQ(fixed.BeginFrame(now, 60), 0.05f);
    EXPECT_EQ(fixed.WaitSeconds(0.0, 0.0, 60), 0.0) << "fixed steps run as fast as they are drawn";
}

TEST(RedrawGateTest, DrawsWhatChangesAndDecorationAtItsOwnRate) {
    // As the cases below show, a change in the first number is drawn at once, a change in the
    // second waits for the decorative rate, and the flag asks for redrawing at that rate even when
    // both numbers stay the same.
    const Picture shown{1, 10, false};
    struct Case {
        const char* what;
        Picture next;
        double seconds;  // the picture above was drawn at 0
        bool forced;
        bool drawn;
    };
    // At 4 frames a second a decorative frame is due after 0.25 seconds. 0.249 is accepted as
    // close enough, while 0.2 and 0.02 are too soon.
    const Case cases[] = {
        {"the same picture", shown, 0.02, false, false},
        {"the same picture much later", shown, 50.0, false, false},
        {"a screenshot's frame", shown, 0.02, true, true},
        {"the picture changed", {2, 10, false}, 0.02, false, true},
        {"decoration moved, too soon", {1, 11, false}, 0.02, false, false},
        {"decoration moved, its frame is due", {1, 11, false}, 0.25, false, true},
        {"decoration moved, its frame is due within the jitter", {1, 11, false}, 0.249, false, true},
        {"time-animated programs, too soon", {1, 10, true}, 0.2, false, false},
        {"time-animated programs, their frame is due", {1, 10, true}, 0.25, false, true},
    };
    for (const Case& c : cases) {
        // A new gate for each case, because a call that draws also changes what the gate remembers
        // as shown and when.
        RedrawGate gate(4);  // decoration at 4 frames a second
        ASSERT_TRUE(gate.Draw(shown, 0.0, false)) << "the first frame always draws";
        EXPECT_EQ(gate.Draw(c.next, c.seconds, c.forced), c.drawn) << c.what;
    }

    RedrawGate gate(4);
    ASSERT_TRUE(gate.Draw(shown, 0.0, false));
    gate.Invalidate();
    EXPECT_TRUE(gate.Draw(shown, 0.02, false)) << "what was on screen was lost";
    // The forced redraw at 0.02 restarted the interval, so decoration is next due at 0.27. This
    // call comes 0.18 seconds after it, and the next one 0.24, still 10 ms short and beyond the
    // tolerated jitter.
    EXPECT_FALSE(gate.Draw({1, 11, false}, 0.2, false));
    EXPECT_FALSE(gate.Draw({1, 12, false}, 0.26, false)) << "the decorative rate counts from the last frame drawn";
    EXPECT_TRUE(gate.Draw({1, 12, false}, 0.27, false)) << "the decoration that moved meanwhile is drawn";
    // 0.33 seconds have passed since the last draw, so the rate would allow a frame, but
    // decoration 12 is what that draw already showed.
    EXPECT_FALSE(gate.Draw({1, 12, false}, 0.6, false)) << "then it is on screen";
}

TEST(FramePacerTest, WaitsWhatIsLeftOfTheFrameBudget) {
    const FramePacer pacer(0.0, 0.25f);
    struct Case {
        double start, now;
        int rate;
        double wait;
    };
    // The wait is 1 / rate minus the time already spent: at 50 frames a second, 0.020 - 0.004 =
    // 0.016. In the third case 0.0167 - 0.03 is below zero and becomes 0.
    const Case cases[] = {
        {10.0, 10.004, 50, 0.016},
        {10.0, 10.0, 60, 1.0 / 60},
        {10.0, 10.03, 60, 0.0},  // over budget: no wait, never negative
        {10.0, 10.0, 0, 1.0},    // a bad rate counts as one frame a second
    };
    for (const Case& c : cases) EXPECT_NEAR(pacer.WaitSeconds(c.start, c.now, c.rate), c.wait, 1e-9) << c.now;
}

TEST(SaveGuardTest, SavesOncePerFrameAndNeverBesideOne) {
    SaveGuard guard;
    // Atomic because the hook runs on this thread first and on the system's thread later.
    std::atomic<int> saves{0};
    guard.Save();  // no hook yet: nothing to do
    guard.SetHook([&] { ++saves; });
    {
        std::lock_guard<std::mutex> frame(guard.Frame());
        // SaveLocked is for a caller that already holds the frame's mutex. Save waits for that
        // mutex itself, as the second half shows, so it must not be called from here.
        guard.SaveLocked();
        guard.SaveLocked();
        EXPECT_EQ(saves, 1) << "a second request before the next frame saves nothing";
        // Ends the once-per-frame limit that swallowed the second request above.
        guard.FrameRan();
    }
    std::unique_lock<std::mutex> frame(guard.Frame());
    std::thread system([&] { guard.Save(); });  // the system's thread, as Android's background event
    // Gives the other thread time to reach the guard. If it starts late the count is still 1, so a
    // slow machine cannot make this check fail.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(saves, 1) << "the system's request waits for the running frame";
    frame.unlock();
    system.join();
    EXPECT_EQ(saves, 2);
}

TEST(ScreenshotScheduleTest, EachRequestIsTakenOnceAtOrAfterItsTime) {
    ScreenshotSchedule schedule({{1.0, "a.png"}, {2.0, "b.png"}, {3.0, "c.png"}});
    std::vector<std::string> taken;
    // The return value tells the schedule whether the file was written; returning false for b
    // stands for a failed write.
    const auto take = [&](const ScreenshotRequest& r) {
        taken.push_back(r.file.string());
        return r.file != "b.png";  // b cannot be written
    };
    schedule.TakeDue(0.5, take);
    EXPECT_TRUE(taken.empty());
    schedule.TakeDue(1.0 - 1e-12, take);  // the clock's rounding does not make a shot a frame late
    EXPECT_EQ(taken.size(), 1u);
    schedule.TakeDue(2.5, take);
    // b was offered at 2.5 and failed. It is not offered again at 2.6, so the list below holds it
    // once.
    schedule.TakeDue(2.6, take);
    EXPECT_EQ(taken, (std::vector<std::string>{"a.png", "b.png"}));
    // The three shots end differently: a is written, b has failed, and c, due at 3.0, is still
    // missing when the clock stops at 2.6.
    EXPECT_EQ(schedule.Written(), 1);
    EXPECT_TRUE(schedule.Failed());
    EXPECT_EQ(schedule.Missing(), 1) << "c's time never came";
}

TEST(FrameStatsTest, SummarisesFramesAndListsHitchesAfterTheFirst) {
    FrameStats stats;
    stats.Record(500.0, 12, 0.0, 0);  // start-up: slow, but not a hitch
    // With the start-up frame, these 96 and the three below, exactly 100 frames are recorded,
    // which makes the mean and the percentile easy to work out by hand.
    for (int i = 0; i < 96; ++i) stats.Record(10.0, 40, 0.1 * i, 0);
    stats.Record(20.0, 95, 9.7, 0);
    stats.Record(60.0, 30, 9.8, FrameWork::SceneReload | FrameWork::TextureUpload);
    stats.Record(FrameStats::kHitchMs, 30, 9.9, 0);  // at the threshold: not over it
    const PlayStats s = stats.Summary();
    EXPECT_EQ(s.frames, 100);
    EXPECT_DOUBLE_EQ(s.worstFrameMs, 500.0);
    EXPECT_NEAR(s.meanFrameMs, (500.0 + 960.0 + 20.0 + 60.0 + 50.0) / 100, 1e-9);
    // In ascending order the slowest frames are 20, 50, 60 and 500 ms, so the 99th is 60. The
    // percentile comes from buckets and may lie up to one bucket width above the true value.
    EXPECT_GE(s.p99FrameMs, 60.0) << "the 99th of 100 frames";
    EXPECT_LE(s.p99FrameMs, 60.0 + FrameStats::kBucketMs + 1e-9);
    EXPECT_EQ(s.busiestFrameDrawCalls, 95);
    EXPECT_DOUBLE_EQ(s.busiestFrameMs, 20.0);
    EXPECT_GT(s.firstFrameMs, 0.0);
    // The 500 ms frame is excused as the first and the one at the threshold is not over it, which
    // leaves the 60 ms frame. Frames are numbered from 1: 1 + 96 + 1 come before it, so it is 99.
    ASSERT_EQ(s.hitches.size(), 1u);
    EXPECT_EQ(s.hitches[0].frame, 99);
    EXPECT_DOUBLE_EQ(s.hitches[0].gameSeconds, 9.8);

    const Json doc = Json::parse(FrameStats::ToJson(s));
    EXPECT_EQ(doc["frames"], 100);
    EXPECT_EQ(doc["busiestFrameDrawCalls"], 95);
    EXPECT_EQ(doc["hitches"][0]["work"], "scene reload, texture upload");
    for (const char* key : {"meanFrameMs", "p99FrameMs", "worstFrameMs", "firstFrameMs", "peakResidentMb"})
        EXPECT_TRUE(doc[key].is_number()) << key;
}

TEST(FrameStatsTest, LongFramesShareTheLastBucketAndTheHitchListIsBounded) {
    FrameStats stats;
    stats.Record(1.0, 0, 0, 0);
    for (std::size_t i = 0; i < FrameStats::kMaxHitches + 5; ++i) stats.Record(5000.0, 0, 0, 0);
    const PlayStats s = stats.Summary();
    // 5000 ms lies beyond the buckets, so the percentile reports the upper edge of the last one
    // instead of the real time.
    EXPECT_DOUBLE_EQ(s.p99FrameMs, FrameStats::kBuckets * FrameStats::kBucketMs);
    EXPECT_EQ(s.hitches.size(), FrameStats::kMaxHitches);
    // The first frame is short and excused, so kMaxHitches + 5 hitches occur: the list fills up
    // and the other 5 are merely counted.
    EXPECT_EQ(s.hitchesNotListed, 5);
}

// Steady frames are those after the first with no FrameWork bit: only they count towards the
// steady figures and the list of the worst, which keeps the most allocating ones, most first.
TEST(FrameStatsTest, CountsAllocationsOfSteadyFramesAndListsTheWorst) {
    const auto own = [](std::uint32_t game, std::uint32_t draw = 0) {
        FrameAllocations a;
        a.game = game;
        a.draw = draw;
        return a;
    };
    FrameStats stats;
    stats.Record(10.0, 0, 0.0, 0, own(500));  // the first frame is never steady
    // Ten frames with one work bit each. Their 1000 allocations would top the list of the worst if
    // any of these bits failed to make a frame unsteady.
    for (const FrameWork work :
         {FrameWork::SceneReload, FrameWork::SceneChanged, FrameWork::GameEvent, FrameWork::GlyphsRendered,
          FrameWork::TextureUpload, FrameWork::MeshUpload, FrameWork::Screenshot, FrameWork::Save, FrameWork::GlyphPage,
          FrameWork::LibraryAllocations})
        stats.Record(10.0, 0, 1.0, static_cast<std::uint32_t>(work), own(1000));
    FrameAllocations library;  // a driver compiling a shader: not the game's, and not a steady frame
    library.game = 4;
    library.libraries = 300;
    library.otherThreads = 7;
    // No work bit is passed here; the counts in the record itself keep this frame out of the
    // steady figures.
    stats.Record(10.0, 0, 2.0, 0, library);
    for (int i = 0; i < 10; ++i) stats.Record(10.0, 0, 3.0, 0, own(0));
    // Four more than the list can hold, so the frames with 1 to 4 allocations have to drop out.
    const int allocating = static_cast<int>(FrameStats::kMaxAllocatingFrames) + 4;
    for (int i = 1; i <= allocating; ++i)  // 1, 2, ... allocations, half of them in the draw
        stats.Record(10.0, 0, 4.0 + i, 0,
                     own(static_cast<std::uint32_t>(i - i / 2), static_cast<std::uint32_t>(i / 2)));

    // If Summary returns by value, binding a reference to its member keeps the whole temporary
    // alive until the end of the test.
    const PlayStats::Allocations& a = stats.Summary().allocations;
    EXPECT_EQ(a.firstFrame, 500u);
    // The total covers game and draw allocations. The 300 made by libraries and the 7 of other
    // threads are reported separately and are not in it.
    EXPECT_EQ(a.total, 500u + 10 * 1000u + 4u + allocating * (allocating + 1) / 2);
    EXPECT_EQ(a.libraries, 300u);
    EXPECT_EQ(a.otherThreads, 7u);
    // The first frame, the ten with work, the library frame and the growing series. The ten frames
    // with no allocations count as steady further down but not as allocating.
    EXPECT_EQ(a.framesAllocating, 1 + 10 + 1 + allocating);
    EXPECT_EQ(a.steadyFrames, 10 + allocating);
    EXPECT_EQ(a.steadyFramesAllocating, allocating);
    EXPECT_EQ(a.steady, static_cast<std::uint64_t>(allocating * (allocating + 1) / 2));
    ASSERT_EQ(a.worstSteadyFrames.size(), FrameStats::kMaxAllocatingFrames);
    for (std::size_t i = 0; i < a.worstSteadyFrames.size(); ++i) {
        const auto& f = a.worstSteadyFrames[i];
        EXPECT_EQ(f.made.Own(), static_cast<std::uint32_t>(allocating) - i) << "worst first, at " << i;
        // 1 + 10 + 1 + 10 = 22 frames precede the series, so its last and worst frame is 22 +
        // allocating, and each step down the list is one frame earlier.
        EXPECT_EQ(f.frame, 1 + 10 + 1 + 10 + allocating - static_cast<int>(i));
    }

    const Json doc = Json::parse(FrameStats::ToJson(stats.Summary()));
    EXPECT_EQ(doc["allocations"]["counted"], AllocationsCounted());
    // The summary above is fed by hand and holds in any build, but these JSON figures are compared
    // only where allocations are really counted.
    if (AllocationsCounted()) {
        EXPECT_EQ(doc["allocations"]["steadyFramesAllocating"], allocating);
        EXPECT_EQ(doc["allocations"]["worstSteadyFrames"][0]["allocations"], allocating);
        EXPECT_EQ(doc["allocations"]["worstSteadyFrames"][0]["draw"], allocating / 2);
    }
}

// Stands in for a gamepad: it keeps the arguments of each call in order and reports success, so a
// test can compare what the motors were asked to do.
class RecordingMotors final : public RumbleMotors {
public:
    struct Call {
        float low, high;
        int milliseconds;
    };
    std::vector<Call> calls;
    bool Rumble(float low, float high, int milliseconds) override {
        calls.push_back({low, high, milliseconds});
        return true;
    }
};

TEST(RumbleHapticsTest, EachTypeRumblesAsTheContentSaysAndVibrationScalesTheAmplitude) {
    RecordingMotors motors;
    // "Nonsense" matches none of the types used below; such an entry must not disturb the others.
    RumbleHaptics haptics(motors, {{"Warning", 0.8f, 0.2f, 120}, {"Selection", 0.1f, 0.3f, 15}, {"Nonsense", 1, 1, 1}});
    haptics.Haptic(HapticType::Selection);
    haptics.Haptic(HapticType::Warning);
    haptics.Haptic(HapticType::Success);  // not in the content: a rumble of nothing
    ASSERT_EQ(motors.calls.size(), 3u);
    EXPECT_FLOAT_EQ(motors.calls[0].high, 0.3f);
    EXPECT_EQ(motors.calls[0].milliseconds, 15);
    EXPECT_FLOAT_EQ(motors.calls[1].low, 0.8f);
    EXPECT_EQ(motors.calls[2].milliseconds, 0);

    motors.calls.clear();
    struct Case {
        long ms;
        int amplitude;
        float strength;
    };
    // Strength is amplitude / 255, so 51 gives 0.2. The amplitudes outside the range, -1, -7 and
    // 999, all give full strength.
    const Case cases[] = {{200, -1, 1.0f}, {200, 255, 1.0f}, {50, 51, 0.2f}, {50, 999, 1.0f}, {50, -7, 1.0f}};
    for (const Case& c : cases) haptics.Vibrate(c.ms, c.amplitude);
    haptics.Vibrate(0, 255);  // nothing to feel
    // The zero-length vibration made no call; otherwise there would be one more than there are
    // cases.
    ASSERT_EQ(motors.calls.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_FLOAT_EQ(motors.calls[i].low, cases[i].strength) << i;
        EXPECT_FLOAT_EQ(motors.calls[i].high, cases[i].strength) << i;
        EXPECT_EQ(motors.calls[i].milliseconds, cases[i].ms) << i;
    }
}

}  // namespace
}  // namespace rw::test
