// Frames that would show the picture already on screen are left out (neither drawn nor presented)
// while the game steps as before: the scripted first run played by the real game with and without
// --draw-every-frame steps the same frames and writes the same screenshots byte for byte, and the
// idle start screen, where only decoration moves, draws a fraction of its frames. The idle start
// screen is also played on the real clock, and its figures (frames drawn and skipped, the CPU
// seconds a minute) are printed for the log: measured, not asserted.
#ifdef ROOTWARD_HAS_WINDOW

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <string>

#include "app/TemporaryFolder.hpp"
#include "engine/core/Settings.hpp"
#include "tests/support/GameBinary.hpp"
#include "tests/support/Screenshot.hpp"

namespace rw::test {
namespace {

const char* const kShots[] = {"start.png", "run.png", "tree.png", "summary.png"};

/// Plays the first run in `dir`; empty on success, else why the test cannot run here.
std::string PlayFirstRun(const std::filesystem::path& dir, const std::string& mode) {
    return PlayScreenshotRun(dir, mode, "27");
}

TEST(SkippedFrames, LeavingOutStillFramesChangesNoScreenshotAndNoStep) {
    if (!std::filesystem::exists(GameExecutable())) GTEST_SKIP() << "no rootward binary next to the tests";
    app::TemporaryFolder folder("rw_skipped_");
    const auto skipping = folder.Path() / "skipping";
    const auto everyFrame = folder.Path() / "every_frame";
    if (const std::string skip = PlayFirstRun(skipping, ""); !skip.empty()) GTEST_SKIP() << skip;
    ASSERT_TRUE(PlayFirstRun(everyFrame, "--draw-every-frame").empty());

    for (const char* shot : kShots) {
        const std::string a = ReadText(skipping / shot);
        ASSERT_FALSE(a.empty()) << shot;
        EXPECT_TRUE(a == ReadText(everyFrame / shot)) << shot << " differs";
    }
    const engine::Json left = engine::Json::parse(ReadText(skipping / "stats.json"));
    const engine::Json all = engine::Json::parse(ReadText(everyFrame / "stats.json"));
    EXPECT_EQ(left["frames"], all["frames"]) << "the game steps every frame either way";
    EXPECT_EQ(all["framesSkipped"].get<int>(), 0);
    EXPECT_EQ(all["framesDrawn"], all["frames"]);
    // The summary stands still once its count is done, but for decoration.
    EXPECT_GT(left["framesSkipped"].get<int>(), left["frames"].get<int>() / 10) << left.dump();
    EXPECT_EQ(left["framesDrawn"].get<int>() + left["framesSkipped"].get<int>(), left["frames"].get<int>());
    std::cout << "[ skipping ] first run: " << left.dump() << "\n[ every frame ] first run: " << all.dump() << "\n";
}

TEST(SkippedFrames, TheIdleStartScreenDrawsOnlyForItsDecoration) {
    if (!std::filesystem::exists(GameExecutable())) GTEST_SKIP() << "no rootward binary next to the tests";
    app::TemporaryFolder folder("rw_idle_");
    const std::filesystem::path& dir = folder.Path();
    std::filesystem::create_directories(dir / "data");
    const int status = RunGame(dir, "play --data-dir data --fixed-step 0.05 --quit-after 6 --stats stats.json");
    if (status == 1 && !std::filesystem::exists(dir / "stats.json"))
        GTEST_SKIP() << "no GL context here: " << ReadText(dir / "play.log");
    ASSERT_EQ(status, 0) << ReadText(dir / "play.log");
    const engine::Json stats = engine::Json::parse(ReadText(dir / "stats.json"));
    // 20 steps a second; the finger and the breathing text move at the decorative rate, lower.
    EXPECT_GT(stats["framesSkipped"].get<int>(), stats["framesDrawn"].get<int>()) << stats.dump();

    // The same screen on the real clock, for its CPU share.
    std::filesystem::create_directories(dir / "real");
    ASSERT_EQ(RunGame(dir, "play --data-dir real --quit-after 10 --stats real.json"), 0) << ReadText(dir / "play.log");
    const engine::Json real = engine::Json::parse(ReadText(dir / "real.json"));
    std::cout << "[ idle ] start screen, 10 s on the real clock: framesDrawn " << real["framesDrawn"]
              << ", framesSkipped " << real["framesSkipped"] << ", cpuSecondsPerMinute " << real["cpuSecondsPerMinute"]
              << " (" << real["cpuMeasured"].get<std::string>() << "), meanFrameMs " << real["meanFrameMs"] << "\n";
}

}  // namespace
}  // namespace rw::test

#endif  // ROOTWARD_HAS_WINDOW
