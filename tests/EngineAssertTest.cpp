// Programmer mistakes the engine checks in debug and sanitizer builds: each one stops the program
// with its message instead of running on into undefined behaviour.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/GameObject.hpp"
#include "engine/Ref.hpp"
#include "engine/Scene.hpp"
#include "engine/TaskScheduler.hpp"
#include "engine/Time.hpp"
#include "tests/EngineHarness.hpp"

namespace rw::test {
namespace {

class Plain : public engine::Component {};

/// Calls `step` from its first frame update.
class Stepper : public engine::Component {
public:
    // Must be set before the first frame update, since calling an empty std::function throws.
    std::function<void(Stepper&)> step;

protected:
    void OnUpdate() override { step(*this); }
};

// Never finishes, so a task started from it is still waiting when its owner's life ends.
engine::Task WaitForever() {
    for (;;) co_await engine::WaitNextFrame{};
}

// One row of the table below: `make` commits the mistake inside a death test, and `message` is
// matched as a regular expression against what the dying process prints.
struct Mistake {
    const char* name;
    std::function<void()> make;
    const char* message;  // what standard error must say
};

TEST(EngineAssertDeathTest, EachMistakeStopsWithItsMessage) {
#ifdef NDEBUG
    GTEST_SKIP() << "assertions are compiled out of this build";
#endif
    // In this style the child process runs the test binary afresh instead of carrying on from a
    // plain fork, which is more dependable when threads may exist.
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
             // The frame lets the destruction complete, so the Ref is stale by the time it is
             // dereferenced.
             h.Frame(0.02f);
             (*ref).Enabled();
         },
         "an empty or destroyed Ref was dereferenced"},
        {"DestroyImmediate while the scene walks its components",
         [] {
             EngineHarness h;
             engine::GameObject* victim = h.Scene().CreateObject("Victim");
             // The call is made from OnUpdate, which puts it in the middle of the scene's walk
             // over its components.
             h.Scene().CreateObject("Stepper")->AddComponent<Stepper>()->step = [victim](Stepper& s) {
                 s.scene().DestroyImmediate(victim);
             };
             h.Frame(0.02f);
         },
         "DestroyImmediate while the scene walks its components"},
        {"a task resumed after its owner died",
         [] {
             // There is no harness in this case, so the test resets and advances the clock itself.
             engine::Time::Reset();
             engine::TaskScheduler tasks;
             auto life = std::make_shared<engine::LifeToken>();
             int owner = 0;
             tasks.Start(&owner, life, WaitForever());
             // The scheduler isn't told of the death, so the task is still queued and comes up
             // when the next frame phase runs.
             life->alive = false;  // gone without its tasks being stopped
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
             // `a` already owns `c`, so this pointer makes a second owner. The assertion has to
             // stop the program before both try to delete it.
             b->AddComponent(std::unique_ptr<engine::Component>(c));
         },
         "a component was added twice"},
    };
    // EXPECT_DEATH lets the loop go on after a failure, and the trace says which mistake a failure
    // belongs to.
    for (const Mistake& m : mistakes) {
        SCOPED_TRACE(m.name);
        EXPECT_DEATH(m.make(), m.message);
    }
}

TEST(EngineAssertDeathTest, TheMessageNamesTheFileAndLine) {
#ifdef NDEBUG
    GTEST_SKIP() << "assertions are compiled out of this build";
#endif
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The pattern accepts any line number, so edits above don't break it, and expects the text of
    // the failed condition in brackets after the message.
    EXPECT_DEATH(RW_ASSERT(1 + 1 == 3, "arithmetic is broken"),
                 "EngineAssertTest\\.cpp:[0-9]+: assertion failed: arithmetic is broken \\(1 \\+ 1 == 3\\)");
}

}  // namespace
}  // namespace rw::test
