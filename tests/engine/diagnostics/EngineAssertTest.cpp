// Programmer mistakes the engine, the game and the utilities check in every build: each one stops the
// program with its message instead of running on into undefined behaviour, and a handler a test
// installs sees it first.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/TaskScheduler.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/diagnostics/Assert.hpp"
#include "game/level/Ground.hpp"
#include "game/saves/ProgressBackup.hpp"
#include "tests/support/AssertProbe.hpp"
#include "tests/support/EngineHarness.hpp"
#include "utils/MathUtils.hpp"
#include "utils/ObjectPool.hpp"
#include "utils/PelnorExtensions.hpp"
#include "utils/Random.hpp"

namespace rw::test {
namespace {

// Adds nothing of its own; it stands in where a case needs some component on an object.
class Plain : public engine::Component {};

/// Calls `step` from its first frame update.
class Stepper : public engine::Component {
public:
    // Must be set before the first update, since calling an empty std::function throws.
    std::function<void(Stepper&)> step;

protected:
    void OnUpdate() override { step(*this); }
};

// Never finishes by itself, so a scheduler that has started it still holds a waiting task when the
// next frame phase comes.
engine::Task WaitForever() {
    for (;;) co_await engine::WaitNextFrame{};
}

struct Mistake {
    const char* name;
    std::function<void()> make;
    // EXPECT_DEATH takes this as a regular expression that may match any part of the output.
    // Characters such as parentheses or a plus sign in a new message would need escaping.
    const char* message;  // what standard error must say
};

// Each row holds a complete mistake with its own harness, scene or scheduler, so that it can run
// by itself in a child process. A row passes only if the process dies and its standard error
// contains the message.
TEST(EngineAssertDeathTest, EachMistakeStopsWithItsMessage) {
    // In this style the child process starts the test program anew and runs this test up to the
    // death check in question, instead of going on from a fork of the running process. Whatever
    // comes before the check is thus run again in each child.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const Mistake mistakes[] = {
        {"an empty Ref dereferenced",
         [] {
             engine::Ref<Plain> empty;
             empty->Enabled();
         },
         "an empty or destroyed Ref was dereferenced"},
        {"a Ref to a destroyed component dereferenced",
         [] {
             EngineHarness h;
             engine::GameObject* o = h.Scene().CreateObject("O");
             engine::Ref<Plain> ref = o->AddComponent<Plain>();
             h.Scene().Destroy(o);
             // Destroy only marks the object; it is gone when this frame ends. Without the frame
             // the Ref would still be valid and nothing would stop.
             h.Frame(0.02f);
             (*ref).Enabled();
         },
         "an empty or destroyed Ref was dereferenced"},
        {"DestroyImmediate while the scene walks its components",
         [] {
             EngineHarness h;
             engine::GameObject* victim = h.Scene().CreateObject("Victim");
             // The step runs from the component's update, which is when the scene is walking its
             // components. Destroying the victim right there would change the lists under the
             // walk.
             h.Scene().CreateObject("Stepper")->AddComponent<Stepper>()->step = [victim](Stepper& s) {
                 s.scene().DestroyImmediate(victim);
             };
             h.Frame(0.02f);
         },
         "DestroyImmediate while the scene walks its components"},
        {"a task resumed after its owner died",
         [] {
             // This case uses the scheduler without a harness or scene, so it has to reset and
             // advance the engine time by itself.
             engine::Time::Reset();
             engine::TaskScheduler tasks;
             auto life = std::make_shared<engine::LifeToken>();
             // Only the address matters here: it tells the scheduler whose task it is, and no
             // component is needed.
             int owner = 0;
             tasks.Start(&owner, life, WaitForever());
             life->alive = false;  // gone without its tasks being stopped
             // The task waits for the next frame, so a new frame must begin before the task phase
             // would resume it and come upon the dead owner.
             engine::Time::BeginFrame(0.02f);
             tasks.RunFramePhase();
         },
         "a timed task was resumed after its owner was destroyed"},
        {"a component added twice",
         [] {
             EngineHarness h;
             engine::GameObject* a = h.Scene().CreateObject("A");
             engine::GameObject* b = h.Scene().CreateObject("B");
             Plain* c = a->AddComponent<Plain>();
             // The first object already owns this component. A second unique_ptr to it would mean
             // two owners deleting the same memory, so the check has to stop the program before
             // either one does.
             b->AddComponent(std::unique_ptr<engine::Component>(c));
         },
         "a component was added twice"},
        {"a task started for an owner already destroyed",
         [] {
             engine::TaskScheduler tasks;
             auto life = std::make_shared<engine::LifeToken>();
             // Dead before the task starts, so here Start itself must refuse, while in the earlier
             // case the owner died between start and resume.
             life->alive = false;
             int owner = 0;
             tasks.Start(&owner, life, WaitForever());
         },
         "a timed task started for an owner already destroyed"},
        {"a transform parented under its own child",
         [] {
             EngineHarness h;
             engine::GameObject* parent = h.Scene().CreateObject("Parent");
             engine::GameObject* child = h.Scene().CreateObject("Child", &parent->transform());
             // The child already hangs below the parent, so this would close a loop, and a walk up
             // the parents would never reach a top.
             parent->transform().SetParent(&child->transform());
         },
         "a transform parented under itself or its own child"},
        {"a transform parented under itself",
         [] {
             EngineHarness h;
             engine::Transform& t = h.Scene().CreateObject("Alone")->transform();
             t.SetParent(&t);
         },
         "a transform parented under itself or its own child"},
        {"a transform parented into another scene",
         [] {
             EngineHarness h;
             // A second scene beside the harness's own, so that the object is valid but belongs
             // elsewhere.
             engine::Scene other;
             engine::GameObject* stranger = other.CreateObject("Stranger");
             h.Scene().CreateObject("Local")->transform().SetParent(&stranger->transform());
         },
         "a transform parented into another scene"},
        {"a child asked past the last",
         [] {
             EngineHarness h;
             engine::GameObject* parent = h.Scene().CreateObject("Parent");
             // With one child the only valid index is 0, which makes 1 the first index past the
             // end.
             h.Scene().CreateObject("Child", &parent->transform());
             (void)parent->transform().Child(1);
         },
         "Transform::Child: no child at this index"},
        {"a child asked at a negative index",
         [] {
             EngineHarness h;
             (void)h.Scene().CreateObject("Parent")->transform().Child(-1);
         },
         "Transform::Child: no child at this index"},
        {"an object destroyed through another scene",
         [] {
             EngineHarness h;
             engine::Scene other;
             h.Scene().Destroy(other.CreateObject("Stranger"));
         },
         "an object destroyed through another scene"},
        {"an object destroyed at once through another scene",
         [] {
             EngineHarness h;
             engine::Scene other(engine::Scene::Kind::Prototypes);
             h.Scene().DestroyImmediate(other.CreateObject("Stranger"));
         },
         "an object destroyed through another scene"},
        {"a component destroyed through another scene",
         [] {
             EngineHarness h;
             engine::Scene other;
             // Goes through the overload for components, which has a message of its own, apart
             // from the one for objects.
             h.Scene().Destroy(other.CreateObject("Stranger")->AddComponent<Plain>());
         },
         "a component destroyed through another scene"},
        {"a ground layer that is not there",
         [] {
             // The component was only just added and given no layers, so even index 0 is out of
             // range.
             EngineHarness h;
             (void)h.Scene().CreateObject("Ground")->AddComponent<Ground>()->GetDepth(0);
         },
         "Ground::GetDepth: no layer at this index"},
        {"an index from the end past the first element",
         [] {
             // Counted from the end, 0 is the last element and 1 the first, so 2 is the first
             // index outside an array of two.
             const std::array<int, 2> two{1, 2};
             (void)PelnorExtensions::FromEnd(two, 2);
         },
         "FromEnd: index outside the array"},
        {"a random element of an empty array",
         [] {
             const std::vector<int> none;
             (void)PelnorExtensions::Rand(none);
         },
         "Rand: the array is empty"},
        {"an object asked of a pool that has made none",
         [] {
             EngineHarness h;
             Plain* owner = h.Scene().CreateObject("Owner")->AddComponent<Plain>();
             // The pool starts at size 0 and nothing has asked it to make an object, so Next has
             // none to hand out.
             ObjectPool<int> pool(0, *owner, [] { return 0; });
             (void)pool.Next();
         },
         "ObjectPool: no object made yet"},
        {"a random point on a two-vertex polygon",
         [] {
             // Two corners are one short of the smallest polygon.
             const std::array<engine::Vec2, 2> segment{engine::Vec2{0, 0}, engine::Vec2{1, 1}};
             (void)Random::OnPolygon(segment);
         },
         "OnPolygon needs at least 3 vertices"},
        {"a point tested against a two-vertex polygon",
         [] {
             const std::array<engine::Vec3, 2> segment{engine::Vec3{0, 0, 0}, engine::Vec3{1, 1, 0}};
             (void)MathUtils::InPolygon(engine::Vec3{0, 0, 0}, segment);
         },
         "InPolygon needs at least 3 vertices"},
        {"the area of no polygon", [] { (void)MathUtils::PolygonArea(std::span<const engine::Vec2>{}); },
         "PolygonArea needs at least 3 vertices"},
        {"a backup handed a preference it does not carry",
         [] {
             BackupContents contents;
             // One entry with a name outside the set that a backup carries is enough to stop
             // Write.
             contents.preferences.push_back({"NotAPreference", 1});
             (void)ProgressBackup::Write(contents);
         },
         "a preference that a backup does not carry was handed to ProgressBackup::Write"},
    };
    for (const Mistake& m : mistakes) {
        // Names the row in a failure message, as every row fails on the same line.
        SCOPED_TRACE(m.name);
        // The mistake is made in the child process only, so the test process goes on to the next
        // row with its own state untouched.
        EXPECT_DEATH(m.make(), m.message);
    }
}

TEST(EngineAssertDeathTest, TheMessageNamesTheFileAndLine) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The pattern is a regular expression, hence the escaped dot, parentheses and plus sign. The
    // line number is matched by digits alone so that edits above don't break the test, and the end
    // shows that the condition is printed as written in the source.
    EXPECT_DEATH(RW_ASSERT(1 + 1 == 3, "arithmetic is broken"),
                 "EngineAssertTest\\.cpp:[0-9]+: assertion failed: arithmetic is broken \\(1 \\+ 1 == 3\\)");
}

TEST(EngineAssertDeathTest, AHandlerThatReturnsHasOnlyReported) {
    // Past a failed check the state is not to be trusted, so the program still stops.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The handler is installed inside the death statement, so it exists only in the child and the
    // other tests keep the default one.
    EXPECT_DEATH(
        {
            engine::SetAssertHandler([](const char*, int line, const char*, const char* message) {
                // Written to standard error because that is the stream EXPECT_DEATH matches
                // against.
                std::fprintf(stderr, "reported at line %d: %s\n", line, message);
            });
            RW_ASSERT(false, "the handler's own words");
        },
        "reported at line [0-9]+: the handler's own words");
}

TEST(EngineAssertTest, AHandlerThatThrowsUnwindsAndTheDefaultComesBack) {
    // A failed check yields its message here and the program lives on, because the handler throws
    // instead of returning. A check that holds yields an empty string.
    EXPECT_EQ(FailedAssert([] { RW_ASSERT(2 > 3, "two is not above three"); }), "two is not above three");
    EXPECT_EQ(FailedAssert([] { RW_ASSERT(3 > 2, "three is above two"); }), "");
    // SetAssertHandler returns the handler that was installed until now. Getting the default one
    // shows that both probes above put it back, including the one that was left by an exception.
    EXPECT_EQ(engine::SetAssertHandler(nullptr), &engine::PrintFailedAssert);
}

}  // namespace
}  // namespace rw::test
