/*
 * Runs callbacks over time as coroutines started on the executer component. The public functions
 * only pick a coroutine, its clock or the predicate result it expects, and move the callbacks into
 * it. The coroutines take their parameters by value, so the lists live in the coroutine's own
 * frame across every wait and callers may pass temporaries.
 */
#include "utils/TimedActions.hpp"

#include "engine/core/Time.hpp"

namespace rw::PelnorExtensions {
namespace {
using engine::Task;

void Do(const std::vector<Action>& actions) {
    // Calling an empty std::function throws, so empty entries are skipped.
    for (const auto& a : actions)
        if (a) a();
}

void Do(const std::vector<ProgressAction>& actions, float value) {
    for (const auto& a : actions)
        if (a) a(value);
}

float Delta(bool realtime) { return realtime ? engine::Time::UnscaledDeltaTime() : engine::Time::DeltaTime(); }

Task Delay(float seconds, std::vector<Action> actions, bool realtime) {
    if (realtime)
        co_await engine::WaitRealSeconds{seconds};
    else
        co_await engine::WaitSeconds{seconds};
    Do(actions);
}

Task When(Predicate predicate, std::vector<Action> actions) {
    co_await engine::WaitUntil{std::move(predicate)};
    Do(actions);
}

Task Loop(float seconds, std::vector<Action> actions, bool realtime) {
    float t = 0.0f;
    do {
        // A delta of 0, as when scaled time stands still, leaves t unchanged, and the actions go
        // on being called each frame until time moves again.
        t = t + Delta(realtime) / seconds;
        Do(actions);
        co_await engine::WaitNextFrame{};
    } while (t < 1.0f);
    Do(actions);
}

// With seconds = 1 and a steady delta of 0.4 the actions get 0.4, 0.8 and 1.2, then 1 a frame
// later. That last call lets an animation end exactly on its target although the loop overshoots.
Task ProgressLoop(float seconds, std::vector<ProgressAction> actions, bool realtime) {
    float t = 0.0f;
    do {
        t = t + Delta(realtime) / seconds;
        Do(actions, t);
        co_await engine::WaitNextFrame{};
    } while (t < 1.0f);
    Do(actions, 1.0f);
}

// Serves both DoWhile (expected is true) and DoUntil (expected is false). The predicate is tested
// before the first call, so the actions may not run at all.
Task WhileLoop(Predicate predicate, std::vector<Action> actions, bool expected) {
    while (predicate() == expected) {
        Do(actions);
        co_await engine::WaitNextFrame{};
    }
}
}  // namespace

engine::TaskHandle DoAfterSeconds(engine::Component& executer, float seconds, std::vector<Action> actions) {
    return executer.StartTask(Delay(seconds, std::move(actions), false));
}

engine::TaskHandle DoAfterSecondsRealtime(engine::Component& executer, float seconds, std::vector<Action> actions) {
    return executer.StartTask(Delay(seconds, std::move(actions), true));
}

engine::TaskHandle DoWhen(engine::Component& executer, Predicate predicate, std::vector<Action> actions) {
    return executer.StartTask(When(std::move(predicate), std::move(actions)));
}

engine::TaskHandle DoForSeconds(engine::Component& executer, float seconds, std::vector<Action> actions) {
    return executer.StartTask(Loop(seconds, std::move(actions), false));
}

engine::TaskHandle DoForSeconds(engine::Component& executer, float seconds, ProgressAction action) {
    return executer.StartTask(ProgressLoop(seconds, std::vector<ProgressAction>{std::move(action)}, false));
}

engine::TaskHandle DoForSeconds(engine::Component& executer, float seconds, std::vector<ProgressAction> actions) {
    return executer.StartTask(ProgressLoop(seconds, std::move(actions), false));
}

engine::TaskHandle DoForSecondsRealtime(engine::Component& executer, float seconds, std::vector<Action> actions) {
    return executer.StartTask(Loop(seconds, std::move(actions), true));
}

engine::TaskHandle DoForSecondsRealtime(engine::Component& executer, float seconds,
                                        std::vector<ProgressAction> actions) {
    return executer.StartTask(ProgressLoop(seconds, std::move(actions), true));
}

engine::TaskHandle DoWhile(engine::Component& executer, Predicate predicate, std::vector<Action> actions) {
    return executer.StartTask(WhileLoop(std::move(predicate), std::move(actions), true));
}

engine::TaskHandle DoUntil(engine::Component& executer, Predicate predicate, std::vector<Action> actions) {
    return executer.StartTask(WhileLoop(std::move(predicate), std::move(actions), false));
}

}  // namespace rw::PelnorExtensions
