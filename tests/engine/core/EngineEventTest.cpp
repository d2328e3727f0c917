// Events and their scoped subscriptions: what keeps a handler, what removes it, and that a handler
// whose owner is gone is never called.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Event.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "tests/support/EngineHarness.hpp"

namespace rw::test {
namespace {

struct Counter {
    int hits = 0;
    void Hit(int n) { hits += n; }
};

TEST(EngineEvent, EachSubscriptionKeepsItsHandlerUntilItIsDropped) {
    engine::Event<int> e;
    Counter c;
    std::optional<engine::Subscription> first{e.Add<&Counter::Hit>(&c)};
    engine::Subscription second = e.Add<&Counter::Hit>(&c);
    e.Invoke(1);
    EXPECT_EQ(c.hits, 2);

    first.reset();  // dropping one leaves the other
    e.Invoke(1);
    EXPECT_EQ(c.hits, 3);

    engine::Subscription moved = std::move(second);  // moving keeps it
    e.Invoke(1);
    EXPECT_EQ(c.hits, 4);
    moved.Reset();
    moved.Reset();  // twice is harmless
    e.Invoke(1);
    EXPECT_EQ(c.hits, 4);
    EXPECT_TRUE(e.Empty());

    engine::Subscription replaced = e.Add<&Counter::Hit>(&c);
    replaced = e.Add([&](int n) { c.hits += 10 * n; });  // assigning drops the old handler
    e.Invoke(1);
    EXPECT_EQ(c.hits, 14);
}

TEST(EngineEvent, HandlersChangedDuringARaiseTakeEffectInOrder) {
    engine::Event<> e;
    int calls = 0;
    engine::Subscription self, added, later;
    self = e.Add([&] {
        ++calls;
        self.Reset();                         // a handler may drop itself while it runs
        later.Reset();                        // and a later one, which this raise then skips
        added = e.Add([&] { calls += 10; });  // not called by this raise
    });
    later = e.Add([&] { calls += 100; });
    e.Invoke();
    EXPECT_EQ(calls, 1);
    e.Invoke();
    EXPECT_EQ(calls, 11);
}

TEST(EngineEvent, ASubscriptionMayOutliveItsEvent) {
    engine::Subscription kept;
    {
        engine::Event<> e;
        kept = e.Add([] {});
        EXPECT_TRUE(kept);
    }
    EXPECT_FALSE(kept);
    kept.Reset();  // the event is gone: nothing to remove, nothing touched
}

class Listener : public engine::Component {
public:
    engine::Event<int>* source = nullptr;
    int heard = 0;
    void Hear(int n) { heard += n; }

protected:
    void OnEnable() override {
        if (source) KeepWhileEnabled(source->Add<&Listener::Hear>(this));
    }
};

class Keeper : public engine::Component {
public:
    void Listen(engine::Event<int>& e) {
        KeepUntilDestroyed(e.Add([this](int) { ++heard; }));
    }
    int heard = 0;
};

struct ListenerFixture : ::testing::Test {
    EngineHarness h;
    engine::Event<int> source;
    engine::GameObject* object = h.Scene().CreateObject("Listener");
};

TEST_F(ListenerFixture, SubscriptionsKeptWhileEnabledGoOnDisableAndComeBackOnce) {
    object->SetActive(false);
    auto* l = object->AddComponent<Listener>();
    l->source = &source;
    object->SetActive(true);
    source.Invoke(1);
    EXPECT_EQ(l->heard, 1);

    l->SetEnabled(false);
    source.Invoke(1);
    EXPECT_EQ(l->heard, 1) << "a disabled component hears nothing";
    EXPECT_TRUE(source.Empty());

    l->SetEnabled(true);
    object->SetActive(false);
    object->SetActive(true);
    source.Invoke(1);
    EXPECT_EQ(l->heard, 2) << "each enable subscribes once, each disable removes it";
}

TEST_F(ListenerFixture, ADestroyedOwnersHandlerIsSkippedAndItsSubscriptionsGo) {
    auto* keeper = object->AddComponent<Keeper>();
    keeper->Listen(source);
    // A subscription kept somewhere else than its owner: the owner's death still silences it.
    auto* stray = object->AddComponent<Listener>();
    Counter outside;
    engine::Subscription leaked = source.Add<&Listener::Hear>(stray);
    engine::Subscription plain = source.Add<&Counter::Hit>(&outside);
    EXPECT_EQ(source.Count(), 3);

    h.Scene().Destroy(object);
    h.Frame(0.02f);
    source.Invoke(1);
    EXPECT_EQ(source.Count(), 1) << "only the handler of the object that is still alive";
    EXPECT_EQ(outside.hits, 1);
}

}  // namespace
}  // namespace rw::test
