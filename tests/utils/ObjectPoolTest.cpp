#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Scene.hpp"
#include "tests/support/AssertProbe.hpp"
#include "tests/support/EngineHarness.hpp"
#include "utils/ObjectPool.hpp"

namespace rw::test {
namespace {

class Filler : public engine::Component {};

struct ObjectPoolTest : ::testing::Test {
    EngineHarness h;
    engine::GameObject* owner = h.Scene().CreateObject("Owner");
    Filler* filler = owner->AddComponent<Filler>();
    int made = 0;
    ObjectPool<int>::ObjectInitHandler Counter() {
        return [this] { return made++; };
    }
};

TEST_F(ObjectPoolTest, FillsOnePerFrameAndHandsOutInTurnStartingAfterSlotZero) {
    ObjectPool<int> pool(3, *filler, Counter());
    EXPECT_EQ(pool.Count(), 1);  // slot 0 inside the constructor
    EXPECT_EQ(pool.Next(), 0);   // while filling the turn goes round what exists
    h.Frame(0.1f);
    EXPECT_EQ(pool.Count(), 2);
    h.Frames(5, 0.1f);
    EXPECT_EQ(pool.Count(), 3);
    EXPECT_EQ(made, 3);
    std::vector<int> order;
    for (int i = 0; i < 5; ++i) order.push_back(pool.Next());
    EXPECT_EQ(order, (std::vector<int>{2, 0, 1, 2, 0}));  // the counter went on from 1
    ObjectPool<int> fresh(3, *filler, Counter());
    h.Frames(3, 0.1f);
    order.clear();
    for (int i = 0; i < 4; ++i) order.push_back(fresh.Next() - 3);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 0, 1}));
}

TEST_F(ObjectPoolTest, EmptyPoolsHandOutNothing) {
    for (const int size : {0, -2}) {
        ObjectPool<int> pool(size, *filler, Counter());
        h.Frame(0.1f);
        EXPECT_EQ(pool.Count(), 0);
        EXPECT_EQ(FailedAssert([&] { (void)pool.Next(); }), "ObjectPool: no object made yet");
    }
    EXPECT_EQ(made, 0);
}

// Under the sanitizers a filling task that outlived its pool would write into freed memory.
TEST_F(ObjectPoolTest, APoolGoneWhileFillingStopsItsTaskAndAGoneFillerEndsTheFilling) {
    auto pool = std::make_unique<ObjectPool<int>>(10, *filler, Counter());
    h.Frame(0.1f);
    pool.reset();
    h.Frames(5, 0.1f);
    EXPECT_EQ(made, 2);
    EXPECT_EQ(h.Scene().Tasks().Count(), 0);

    auto kept = std::make_unique<ObjectPool<int>>(10, *filler, Counter());
    h.Scene().DestroyImmediate(owner);
    h.Frames(3, 0.1f);
    EXPECT_EQ(kept->Count(), 1);  // what was made stays usable
    EXPECT_EQ(kept->Next(), 2);
    kept.reset();  // after its filler: nothing to stop
}

}  // namespace
}  // namespace rw::test
