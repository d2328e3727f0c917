/*
 * Runs small scenes through the test harness and checks the order of component hooks, the timing
 * of changes to objects, scene lookups, and the world values of transform hierarchies. Probe
 * components write "id.hook" strings into one shared log, so a test can compare a whole sequence
 * of calls with a list of strings. A test that reads the log clears it just before the part it
 * measures. The transform tests leave the log alone and compare numbers, the last of them by
 * giving two equal hierarchies the same change.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Time.hpp"
#include "tests/support/EngineHarness.hpp"

namespace rw::test {
namespace {

// One list for every probe, since the tests check how the hooks of different components
// interleave. It outlives each test, so leftovers of an earlier one would break an exact
// comparison if the log were not cleared first.
std::vector<std::string> g_log;

class Probe : public engine::Component {
public:
    std::string id;
    // Off by default, so that frames run in a lifecycle test add no update, physics or late
    // entries to the expected list.
    bool logFrames = false;

protected:
    void OnCreate() override { g_log.push_back(id + ".create"); }
    void OnEnable() override { g_log.push_back(id + ".enable"); }
    void OnDisable() override { g_log.push_back(id + ".disable"); }
    void OnStart() override { g_log.push_back(id + ".start"); }
    void OnUpdate() override {
        if (logFrames) g_log.push_back(id + ".update");
    }
    void OnPhysicsStep() override {
        if (logFrames) g_log.push_back(id + ".physics");
    }
    void OnLateUpdate() override {
        if (logFrames) g_log.push_back(id + ".late");
    }
    void OnDestroy() override { g_log.push_back(id + ".destroy"); }
};

// The id is set only after AddComponent has returned, so a hook that ran inside that call would
// log an empty name. Tests that check ".create" therefore add the probe in the scene builder or on
// an inactive object, where creation comes later.
Probe* AddProbe(engine::GameObject* o, const std::string& id, bool frames = false) {
    auto* p = o->AddComponent<Probe>();
    p->id = id;
    p->logFrames = frames;
    return p;
}

// All six hooks are expected by the time the harness constructor returns, as no frame is run here.
// Each pass covers parent and child before the next pass begins, so an enable hook may count on
// every component of the scene being created.
TEST(EngineLifecycle, SceneLoadCreatesAllThenEnablesAllThenStarts) {
    g_log.clear();
    EngineHarness h([](engine::Scene& s) {
        auto* a = s.CreateObject("A");
        AddProbe(a, "a");
        auto* b = s.CreateObject("B", &a->transform());
        AddProbe(b, "b");
    });
    EXPECT_EQ(g_log, (std::vector<std::string>{"a.create", "b.create", "a.enable", "b.enable", "a.start", "b.start"}));
}

TEST(EngineLifecycle, FramePhasesRunInOrder) {
    g_log.clear();
    EngineHarness h([](engine::Scene& s) { AddProbe(s.CreateObject("A"), "a", true); });
    // Drops what loading the scene logged, leaving only the entries of the one frame below.
    g_log.clear();
    h.Frame(0.02f);
    EXPECT_EQ(g_log, (std::vector<std::string>{"a.physics", "a.update", "a.late"}));
    g_log.clear();
    h.Frame(0.05f);  // two and a half physics steps are due: two run, the rest carries over
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "a.physics"), 2);
    g_log.clear();
    // The 0.01 s left over from the last frame and this 0.01 s make one full step of 0.02 s. If
    // the rest were dropped, the count here would be 0.
    h.Frame(0.01f);
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "a.physics"), 1);
}

TEST(EngineLifecycle, InactiveObjectsAreCreatedWhenFirstActivated) {
    g_log.clear();
    engine::GameObject* hidden = nullptr;
    EngineHarness h([&](engine::Scene& s) {
        hidden = s.CreateObject("Hidden");
        // Switched off before the probe is added, so loading the scene finds nothing active to
        // create and the log stays empty.
        hidden->SetActive(false);
        AddProbe(hidden, "h");
    });
    EXPECT_TRUE(g_log.empty());
    hidden->SetActive(true);
    // Both hooks run inside SetActive itself, with no frame in between. The start hook is missing
    // because it waits for a frame.
    EXPECT_EQ(g_log, (std::vector<std::string>{"h.create", "h.enable"}));
    hidden->SetActive(false);
    EXPECT_EQ(g_log.back(), "h.disable");
    // The object is inactive during this frame, so the start hook that is still due must not run
    // here. It comes with the frame after the next activation.
    h.Frame(0.1f);
    hidden->SetActive(true);
    h.Frame(0.1f);
    // The log was not cleared since the test began, so these counts cover both activations: the
    // second one enables again but neither creates nor starts twice.
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "h.create"), 1);
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "h.start"), 1);
}

TEST(EngineLifecycle, DestroyTakesEffectAtTheEndOfTheFrame) {
    g_log.clear();
    engine::GameObject* a = nullptr;
    EngineHarness h([&](engine::Scene& s) {
        a = s.CreateObject("A");
        AddProbe(a, "a");
        AddProbe(s.CreateObject("Child", &a->transform()), "c");
    });
    // A Ref turns false once its object is gone, which the raw pointer could not tell.
    engine::Ref<engine::GameObject> ref(a);
    h.Scene().Destroy(a);
    EXPECT_TRUE(ref);  // still there until the frame ends
    h.Frame(0.1f);
    EXPECT_FALSE(ref);
    // The log still begins with the entries of the scene load, so only the last four are compared.
    // The child gets both of its hooks before the parent gets its first.
    const std::vector<std::string> tail(g_log.end() - 4, g_log.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"c.disable", "c.destroy", "a.disable", "a.destroy"}));
}

TEST(EngineLifecycle, ReloadDisablesEverythingThenDestroysThenRebuilds) {
    g_log.clear();
    EngineHarness h([](engine::Scene& s) {
        AddProbe(s.CreateObject("A"), "a");
        AddProbe(s.CreateObject("B"), "b");
    });
    g_log.clear();
    h.Engine().RequestReload();
    // The request alone changes nothing in this test's log; the reload, rebuild and start hooks
    // are all expected from this single frame. Unlike a destroyed object, which is disabled and
    // destroyed before the next one, a reload disables all components before it destroys the
    // first.
    h.Frame(0.1f);
    EXPECT_EQ(g_log, (std::vector<std::string>{"a.disable", "b.disable", "a.destroy", "b.destroy", "a.create",
                                               "b.create", "a.enable", "b.enable", "a.start", "b.start"}));
    EXPECT_EQ(h.Engine().ReloadCount(), 1);
}

// Walks one probe through its states with a table. The rows depend on each other: each starts in
// the state the row before it left, so a row can't be moved or removed alone.
TEST(EngineLifecycle, StateFollowsEachHookOnce) {
    using State = engine::Component::State;
    g_log.clear();
    EngineHarness h;
    engine::GameObject* o = h.Scene().CreateObject("O");
    // Inactive before the probe is added, which keeps the probe in Created with no hook called, as
    // the first row expects.
    o->SetActive(false);
    Probe* p = AddProbe(o, "p");
    struct Step {
        std::function<void()> act;
        State state;
        std::vector<std::string> hooks;  // what this step calls, in order
    };
    const Step steps[] = {
        {[] {}, State::Created, {}},
        {[&] {
             // Disabling the component first separates creation from enabling: activating the
             // object then only creates it, and it rests in Awake.
             p->SetEnabled(false);
             o->SetActive(true);
         },
         State::Awake,
         {"p.create"}},
        {[&] { p->SetEnabled(true); }, State::Enabled, {"p.enable"}},
        {[&] { p->SetEnabled(false); }, State::Awake, {"p.disable"}},  // before its first frame
        {[&] {
             // Enabling alone would stop at Enabled; the frame is what calls the start hook and
             // leads to Started.
             p->SetEnabled(true);
             h.Frame(0.02f);
         },
         State::Started,
         {"p.enable", "p.start"}},
        {[&] { o->SetActive(false); }, State::Disabled, {"p.disable"}},
        {[&] {
             o->SetActive(true);
             h.Frame(0.02f);
         },
         State::Started,
         {"p.enable"}},  // no second start
        {[&] {
             h.Scene().Destroy(o);
             h.Frame(0.02f);
         },
         State::Destroyed,
         {"p.disable", "p.destroy"}},
    };
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        g_log.clear();
        const bool last = i + 1 == std::size(steps);
        // Taken before the step runs, because the last step frees the probe. Reading the state
        // through p would then touch a dead object, so the last row asks this Ref instead.
        const engine::Ref<Probe> alive = p;
        steps[i].act();
        EXPECT_EQ(g_log, steps[i].hooks);
        if (last) {
            EXPECT_FALSE(alive) << "gone at the end of the frame";
        } else {
            EXPECT_EQ(p->LifecycleState(), steps[i].state);
        }
    }
}

/// Runs `onUpdate` in its frame update and logs it.
class Hooked : public Probe {
public:
    std::function<void()> onUpdate;

protected:
    void OnUpdate() override {
        // Logged before the callback, so the hooks that the callback sets off appear after this
        // component's own update entry.
        g_log.push_back(id + ".update");
        if (onUpdate) onUpdate();
    }
};

// As with AddProbe, the id comes after the component is added, so the log is cleared before
// anything is compared.
Hooked* AddHooked(engine::GameObject* o, const std::string& id) {
    auto* p = o->AddComponent<Hooked>();
    p->id = id;
    return p;
}

TEST(EngineLifecycle, ChangesDuringAFrameUpdateActAsInAWalkInOrder) {
    EngineHarness h;
    engine::Scene& s = h.Scene();
    Hooked* before = AddHooked(s.CreateObject("Before"), "before");
    Hooked* walker = AddHooked(s.CreateObject("Walker"), "walker");
    Hooked* after = AddHooked(s.CreateObject("After"), "after");
    Hooked* gone = AddHooked(s.CreateObject("Gone"), "gone");
    Hooked* queued = AddHooked(s.CreateObject("Queued"), "queued");
    AddProbe(s.CreateObject("Quiet"), "quiet");  // no frame hook of its own
    // Lets every component get through its start first, so the measured frame holds no start
    // entries.
    h.Frame(0.02f);
    before->SetEnabled(false);
    after->SetEnabled(false);
    walker->onUpdate = [&] {
        before->SetEnabled(true);  // behind the walk: updated from the next frame on
        after->SetEnabled(true);   // ahead of it: updated in this frame
        gone->SetEnabled(false);   // ahead of it: skipped from now on
        s.Destroy(queued);         // no more hooks until it goes
        // Makes the changes happen in one frame only. It has to be the last statement, since
        // resetting the function destroys the lambda that is running, along with its captured
        // references.
        walker->onUpdate = nullptr;
    };
    g_log.clear();
    h.Frame(0.02f);
    // Enable and disable hooks run at once, in the middle of the walker's update. "before" gets no
    // update because its place has passed, "after" still gets one, "gone" gets none, and "queued"
    // is skipped at its turn and receives its last two hooks when the frame ends.
    EXPECT_EQ(g_log, (std::vector<std::string>{"walker.update", "before.enable", "after.enable", "gone.disable",
                                               "after.update", "queued.disable", "queued.destroy"}));
    g_log.clear();
    h.Frame(0.02f);
    // The walk keeps the order of creation: "before" is first again although it was enabled later
    // than the walker.
    EXPECT_EQ(g_log, (std::vector<std::string>{"before.update", "walker.update", "after.update"}));
}

TEST(EngineLifecycle, LookupsByTypeAndTag) {
    EngineHarness h([](engine::Scene& s) {
        auto* a = s.CreateObject("A");
        auto* b = s.CreateObject("B", &a->transform());
        b->SetTag("Finish");
        AddProbe(b, "b");
    });
    // Only B carries the tag, so A is reached through B's parent.
    auto* a = &h.Scene().FindWithTag("Finish")->transform().Parent()->object();
    EXPECT_EQ(a->Name(), "A");
    // The probe sits on the child, so the search through children finds it while the search on A
    // alone does not.
    EXPECT_NE(a->GetComponentInChildren<Probe>(), nullptr);
    EXPECT_EQ(a->GetComponent<Probe>(), nullptr);
    EXPECT_NE(h.Scene().FindObjectOfType<Probe>(), nullptr);
    // B's own flag stays on. It drops out of the lookups because its parent is inactive, and only
    // the search that asks for inactive objects too still finds its probe.
    a->SetActive(false);
    EXPECT_EQ(h.Scene().FindObjectOfType<Probe>(), nullptr);
    EXPECT_NE(h.Scene().FindObjectOfType<Probe>(true), nullptr);
    EXPECT_EQ(h.Scene().FindWithTag("Finish"), nullptr);
}

TEST(EngineLifecycle, TransformHierarchyComposesPositionRotationScale) {
    EngineHarness h;
    auto* parent = h.Scene().CreateObject("P");
    auto* child = h.Scene().CreateObject("C", &parent->transform());
    parent->transform().SetLocalPosition({10, 0, 0});
    parent->transform().SetLocalRotation(engine::Quat::AroundZ(90));
    parent->transform().SetLocalScale({2, 2, 2});
    child->transform().SetLocalPosition({1, 0, 0});
    // Scale comes first, then rotation, then position: (1, 0, 0) doubles to (2, 0, 0), a quarter
    // turn about Z makes it (0, 2, 0), and the parent's position gives (10, 2, 0).
    const engine::Vec3 world = child->transform().Position();
    EXPECT_NEAR(world.x, 10.0f, 1e-5f);
    EXPECT_NEAR(world.y, 2.0f, 1e-5f);
    // A world position must be converted back through the parent. Here the offset (-10, 0, 0)
    // turns back to (0, 10, 0) and halves to a local position of (0, 5, 0), which reads as the
    // world origin again.
    child->transform().SetPosition({0, 0, 0});
    EXPECT_NEAR(child->transform().Position().x, 0.0f, 1e-5f);
    EXPECT_NEAR(child->transform().Position().y, 0.0f, 1e-5f);
    // With true as second argument the world position is kept, and without a parent the local
    // position equals it.
    child->transform().SetParent(nullptr, true);
    EXPECT_NEAR(child->transform().LocalPosition().x, 0.0f, 1e-5f);
    auto* second = h.Scene().CreateObject("C2", &parent->transform());
    second->transform().SetSiblingIndex(0);
    EXPECT_EQ(parent->transform().Child(0), &second->transform());
}

// World values are kept between reads; every change to a transform or to one of its parents, and
// every move to another parent, must show in the next read. Each case changes a hierarchy whose
// world values were read before, and compares with a twin hierarchy that sees the same change
// without earlier reads. The values must match to the bit, as before the values were kept.
struct Chain {
    engine::Transform* top;  // top > middle > leaf
    engine::Transform* middle;
    engine::Transform* leaf;
    engine::Transform* other;  // a second top-level object
};

// Gives the same numbers on every call, so two chains in one scene match until one is treated
// differently. Uneven scales under turned parents make the result depend on the order in which the
// levels are combined. The pointers belong to the scene and are good only while it lives.
Chain BuildChain(engine::Scene& scene) {
    Chain c{};
    c.top = &scene.CreateObject("Top")->transform();
    c.middle = &scene.CreateObject("Middle", c.top)->transform();
    c.leaf = &scene.CreateObject("Leaf", c.middle)->transform();
    c.other = &scene.CreateObject("Other")->transform();
    c.top->SetLocalPosition({10, 0, 0});
    c.top->SetLocalRotation(engine::Quat::AroundZ(30));
    c.top->SetLocalScale({2, 2, 1});
    c.middle->SetLocalPosition({1, 2, 0});
    c.middle->SetLocalRotation(engine::Quat::AroundZ(45));
    c.middle->SetLocalScale({1, 3, 1});
    c.leaf->SetLocalPosition({0.5f, -1, 0});
    c.leaf->SetLocalRotation(engine::Quat::AroundZ(-20));
    c.other->SetLocalPosition({-4, 7, 0});
    c.other->SetLocalRotation(engine::Quat::AroundZ(90));
    return c;
}

// Compares with exact equality instead of a tolerance, so even a different rounding between a kept
// and a newly computed value fails. The trace names the object and the case, as the calls come
// from nested loops.
void ExpectSameWorld(const engine::Transform& kept, const engine::Transform& fresh, const std::string& what) {
    SCOPED_TRACE(what + " " + kept.object().Name());
    const engine::Vec3 p = kept.Position(), q = fresh.Position();
    EXPECT_EQ(p.x, q.x);
    EXPECT_EQ(p.y, q.y);
    EXPECT_EQ(p.z, q.z);
    EXPECT_EQ(kept.Rotation(), fresh.Rotation());
    const engine::Vec3 s = kept.LossyScale(), t = fresh.LossyScale();
    EXPECT_EQ(s.x, t.x);
    EXPECT_EQ(s.y, t.y);
}

TEST(EngineLifecycle, WorldValuesFollowEveryChangeOfTheParentChain) {
    using Change = std::function<void(Chain&)>;
    const std::vector<std::pair<std::string, Change>> changes = {
        {"top moves",
         [](Chain& c) {
             c.top->SetLocalPosition({3, -2, 0});
         }},
        {"top turns", [](Chain& c) { c.top->SetLocalRotation(engine::Quat::AroundZ(-70)); }},
        {"top grows",
         [](Chain& c) {
             c.top->SetLocalScale({0.5f, 4, 1});
         }},
        {"middle placed in the world",
         [](Chain& c) {
             c.middle->SetPosition({-3, 3, 0});
         }},
        {"middle turned in the world", [](Chain& c) { c.middle->SetRotation(engine::Quat::AroundZ(10)); }},
        {"top moves twice, read between",
         [](Chain& c) {
             // The read after the first move lets the leaf's value be kept again, so the second
             // move has to invalidate it a second time.
             c.top->SetLocalPosition({1, 1, 0});
             (void)c.leaf->Position();
             c.top->SetLocalPosition({2, 5, 0});
         }},
        {"leaf moves up to the top", [](Chain& c) { c.leaf->SetParent(c.top); }},
        {"middle moves to the other, keeping its place", [](Chain& c) { c.middle->SetParent(c.other, true); }},
        {"middle moves to the other, which then turns",
         [](Chain& c) {
             // The read after the change of parent does the same for the new chain: a turn of the
             // new parent must reach the leaf two levels down.
             c.middle->SetParent(c.other);
             (void)c.leaf->Rotation();
             c.other->SetLocalRotation(engine::Quat::AroundZ(-45));
         }},
        {"leaf leaves, then the top moves",
         [](Chain& c) {
             // The leaf no longer hangs below the top, so the top's later move must leave its
             // world values alone.
             c.leaf->SetParent(nullptr, true);
             c.top->SetLocalPosition({0, 9, 0});
         }},
        {"leaf goes back under the middle after the top moved",
         [](Chain& c) {
             // While the leaf is under the other object, the top's move can't reach it through its
             // parents. Going back under the middle must not bring back the value from before that
             // move.
             c.leaf->SetParent(c.other);
             c.top->SetLocalPosition({6, 6, 0});
             c.leaf->SetParent(c.middle);
         }},
    };
    // Which world values were read before the change: the leaf's position alone (which reads no
    // parent's own world value), all of the leaf's, or every object's.
    const std::vector<std::pair<std::string, std::function<void(Chain&)>>> reads = {
        {"leaf position read", [](Chain& c) { (void)c.leaf->Position(); }},
        {"leaf read", [](Chain& c) { (void)c.leaf->Position(), (void)c.leaf->Rotation(), (void)c.leaf->LossyScale(); }},
        {"all read",
         [](Chain& c) {
             for (engine::Transform* t : {c.top, c.middle, c.leaf, c.other})
                 (void)t->Position(), (void)t->Rotation(), (void)t->LossyScale();
         }},
    };
    for (const auto& [readName, read] : reads)
        for (const auto& [changeName, change] : changes) {
            // Three kinds of reads times eleven changes give 33 cases, each in a new harness so
            // that nothing kept in one case carries over to the next.
            EngineHarness h;
            Chain kept = BuildChain(h.Scene());
            Chain fresh = BuildChain(h.Scene());
            // This read is the only difference between the chains; the change below is applied to
            // both alike.
            read(kept);
            change(kept);
            change(fresh);
            for (auto [k, f] : {std::pair{kept.top, fresh.top},
                                {kept.middle, fresh.middle},
                                {kept.leaf, fresh.leaf},
                                {kept.other, fresh.other}})
                ExpectSameWorld(*k, *f, readName + ", " + changeName);
        }
}

}  // namespace
}  // namespace rw::test
