#include <gtest/gtest.h>

#include <cstdint>

#include "engine/diagnostics/AllocationCounter.hpp"
#include "tests/support/RootWorld.hpp"

namespace rw::test {
namespace {

// Growing roots are the game's steady frames: the player root and its side roots grow every frame and
// must not allocate for it (their lists are reserved up front).
TEST(SteadyFrames, GrowingRootsAllocateNothing) {
    if (!engine::AllocationsCounted()) GTEST_SKIP() << "this build does not count allocations";
    GrowingRootsWorld world(50);
    const std::uint64_t before = engine::AllocationCount();
    for (int i = 0; i < 500; ++i) world.Frame();
    EXPECT_EQ(engine::AllocationCount() - before, 0u);
}

}  // namespace
}  // namespace rw::test
