// Batched drawing against drawing one object at a time: the same scripted deep run (a grown tree,
// side roots, the UI on top) played by the real game twice, batched and with --unbatched, must
// look the same on every screenshot, pixel by pixel within a small tolerance (sprites sampled from
// atlas pages instead of textures of their own filter a little differently at their edges).
#ifdef ROOTWARD_HAS_WINDOW

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/TemporaryFolder.hpp"
#include "engine/core/Settings.hpp"
#include "tests/support/GameBinary.hpp"
#include "tests/support/Screenshot.hpp"

namespace rw::test {
namespace {

struct Difference {
    int pixelsOver = 0;  ///< pixels with a channel off by more than the tolerance
    double mean = 0.0;   ///< mean difference per channel
};

Difference Compare(const Screenshot& a, const Screenshot& b, int tolerance) {
    Difference d;
    long long sum = 0;
    for (std::size_t p = 0; p + 2 < a.rgb.size(); p += 3) {
        int worst = 0;
        for (int c = 0; c < 3; ++c) {
            const int delta = std::abs(a.rgb[p + c] - b.rgb[p + c]);
            sum += delta;
            worst = std::max(worst, delta);
        }
        if (worst > tolerance) ++d.pixelsOver;
    }
    d.mean = a.rgb.empty() ? 0.0 : static_cast<double>(sum) / static_cast<double>(a.rgb.size());
    return d;
}

/// Plays the deep run in `dir` (upgrades bought, so the run reaches the finish and grows a big tree).
/// Empty on success, else why the test cannot run here.
std::string PlayDeepRun(const std::filesystem::path& dir, const std::string& mode) {
    std::filesystem::create_directories(dir / "data");
    if (RunGame(dir,
                "save write rootprogress data/player_rootprogress.data --best-depth 15 --stars 1 "
                "--levels 15,15,15,15,15") != 0)
        return "could not write the save: " + ReadText(dir / "play.log");
    return PlayScreenshotRun(dir, mode, "26.2");
}

TEST(BatchedDrawing, LooksLikeDrawingEachObjectOnItsOwnWithFarFewerDrawCalls) {
    if (!std::filesystem::exists(GameExecutable())) GTEST_SKIP() << "no rootward binary next to the tests";
    app::TemporaryFolder folder("rw_batched_");
    const auto batched = folder.Path() / "batched";
    const auto reference = folder.Path() / "unbatched";
    if (const std::string skip = PlayDeepRun(batched, ""); !skip.empty()) GTEST_SKIP() << skip;
    ASSERT_TRUE(PlayDeepRun(reference, "--unbatched").empty());

    for (const char* shot : {"start.png", "run.png", "tree.png", "summary.png"}) {
        Screenshot a, b;
        ASSERT_TRUE(a.Load(batched / shot)) << shot;
        ASSERT_TRUE(b.Load(reference / shot)) << shot;
        ASSERT_EQ(a.w, b.w);
        ASSERT_EQ(a.h, b.h);
        const Difference d = Compare(a, b, 24);
        EXPECT_LT(d.pixelsOver, a.w * a.h / 1000) << shot << ": pixels off by more than the tolerance";
        EXPECT_LT(d.mean, 0.25) << shot;
    }
    const engine::Json fast = engine::Json::parse(ReadText(batched / "stats.json"));
    const engine::Json slow = engine::Json::parse(ReadText(reference / "stats.json"));
    EXPECT_LT(fast["busiestFrameDrawCalls"].get<int>() * 4, slow["busiestFrameDrawCalls"].get<int>())
        << "one call per texture page and agreeing material, not one per object";
    // What a phone's driver pays for: the busiest frame of a run with a grown tree stays within 100 calls.
    EXPECT_LE(fast["busiestFrameDrawCalls"].get<int>(), 100);
    std::cout << "[ batched ] deep run: " << fast.dump() << "\n[ unbatched ] deep run: " << slow.dump() << "\n";
}

TEST(BatchedDrawing, TheStartScreenTakesAtMostTwentyDrawCalls) {
    if (!std::filesystem::exists(GameExecutable())) GTEST_SKIP() << "no rootward binary next to the tests";
    app::TemporaryFolder folder("rw_start_calls_");
    const std::filesystem::path& dir = folder.Path();
    std::filesystem::create_directories(dir / "data");
    const int status = RunGame(dir, "play --data-dir data --fixed-step 0.05 --quit-after 3 --stats stats.json");
    if (status == 1 && !std::filesystem::exists(dir / "stats.json"))
        GTEST_SKIP() << "no GL context here: " << ReadText(dir / "play.log");
    ASSERT_EQ(status, 0) << ReadText(dir / "play.log");
    const engine::Json stats = engine::Json::parse(ReadText(dir / "stats.json"));
    EXPECT_LE(stats["busiestFrameDrawCalls"].get<int>(), 20) << stats.dump();
    std::cout << "[ batched ] start screen: " << stats.dump() << "\n";
}

}  // namespace
}  // namespace rw::test

#endif  // ROOTWARD_HAS_WINDOW
