#include <gtest/gtest.h>

#include <cstdint>

#include "tests/RootWorld.hpp"
#if ROOTWARD_COUNTS_ALLOCATIONS
#include "bench/AllocationCounter.hpp"
#endif

namespace rw::test {
namespace {

// Growing roots are the game's steady frames: the player root and its side roots grow every frame and
// must not allocate for it (their lists are reserved up front).
TEST(SteadyFrames, GrowingRootsAllocateNothing) {
#if ROOTWARD_COUNTS_ALLOCATIONS
    GrowingRootsWorld world(50);
    const std::uint64_t before = bench::AllocationCount();
    for (int i = 0; i < 500; ++i) world.Frame();
    EXPECT_EQ(bench::AllocationCount() - before, 0u);
#else
    GTEST_SKIP() << "this build does not count allocations";
#endif
}

}  // namespace
}  // namespace rw::test
