// The windowed game's steady frames allocate nothing: the scripted first run (start screen, the
// steering tutorial, a run, the tree, the summary), Continue (the money counting up) and a second
// run, played by the real game in a window, its heap allocations counted per frame by --stats.
// Builds that do not count allocations (sanitizers) skip.
#ifdef ROOTWARD_HAS_WINDOW

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/TemporaryFolder.hpp"
#include "engine/core/Settings.hpp"
#include "engine/diagnostics/AllocationCounter.hpp"
#include "tests/support/GameBinary.hpp"

namespace rw::test {
namespace {

TEST(WindowAllocations, SteadyFramesOfTwoRunsAndContinueAllocateNothing) {
    if (!engine::AllocationsCounted()) GTEST_SKIP() << "this build does not count allocations";
    if (!std::filesystem::exists(GameExecutable())) GTEST_SKIP() << "no rootward binary next to the tests";
    app::TemporaryFolder folder("rw_window_allocs_");
    const std::filesystem::path& dir = folder.Path();
    std::filesystem::create_directories(dir / "data");
    const int status = RunGame(dir, "play --data-dir data --script '" ROOTWARD_TEST_DATA_DIR
                                    "/game_window/two_runs.json' --fixed-step 0.05 --quit-after 46 --stats stats.json");
    if (status == 1 && !std::filesystem::exists(dir / "stats.json"))
        GTEST_SKIP() << "no GL context here: " << ReadText(dir / "play.log");
    ASSERT_EQ(status, 0) << ReadText(dir / "play.log");

    const engine::Json stats = engine::Json::parse(ReadText(dir / "stats.json"));
    const engine::Json& allocations = stats["allocations"];
    ASSERT_TRUE(allocations["counted"].get<bool>());
    // Most frames of a run are steady; a definition that left none would prove nothing.
    EXPECT_GT(allocations["steadyFrames"].get<int>(), stats["frames"].get<int>() / 2) << allocations.dump(1);
    EXPECT_EQ(allocations["steadyFramesAllocating"].get<int>(), 0) << allocations["worstSteadyFrames"].dump(1);
    EXPECT_GT(allocations["total"].get<long>(), 0) << "the counter counts";
}

}  // namespace
}  // namespace rw::test

#endif  // ROOTWARD_HAS_WINDOW
