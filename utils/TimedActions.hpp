// Timed actions: delays and progress loops started as timed tasks on a component (the executer).
// Each returns the task's handle; the task also ends with the executer's object.
//
// Progress loops call their callbacks in the frame of the call with t = Δ / seconds (never 0), then
// once per frame with t growing by that frame's Δ / seconds, unclamped (the last loop call may get
// more than 1), and one frame after the last loop call a final time with exactly 1.0.
#pragma once

#include <functional>
#include <type_traits>
#include <vector>

#include "engine/core/Component.hpp"

namespace rw::PelnorExtensions {

using Action = std::function<void()>;
using ProgressAction = std::function<void(float)>;
using Predicate = std::function<bool()>;

/// Waits `seconds` of scaled time, then calls every action once, in order.
engine::TaskHandle DoAfterSeconds(engine::Component& executer, float seconds, std::vector<Action> actions);
/// The same with unscaled (real) time.
engine::TaskHandle DoAfterSecondsRealtime(engine::Component& executer, float seconds, std::vector<Action> actions);
/// Waits until `predicate` holds (checked once per frame), then calls every action once.
engine::TaskHandle DoWhen(engine::Component& executer, Predicate predicate, std::vector<Action> actions);
/// Progress loop in scaled time; the actions get no progress value.
engine::TaskHandle DoForSeconds(engine::Component& executer, float seconds, std::vector<Action> actions);
/// Progress loop in scaled time with one progress action.
engine::TaskHandle DoForSeconds(engine::Component& executer, float seconds, ProgressAction action);
/// Progress loop in scaled time; every action gets the same progress value.
engine::TaskHandle DoForSeconds(engine::Component& executer, float seconds, std::vector<ProgressAction> actions);
engine::TaskHandle DoForSecondsRealtime(engine::Component& executer, float seconds, std::vector<Action> actions);
engine::TaskHandle DoForSecondsRealtime(engine::Component& executer, float seconds,
                                        std::vector<ProgressAction> actions);
/// Calls the actions every frame while `predicate` holds (first check inside the call).
engine::TaskHandle DoWhile(engine::Component& executer, Predicate predicate, std::vector<Action> actions);
/// Calls the actions every frame while `predicate` does not hold.
engine::TaskHandle DoUntil(engine::Component& executer, Predicate predicate, std::vector<Action> actions);

// Variadic forms, as the callers write them: DoAfterSeconds(*this, 0.5f, [&] { ... }, [&] { ... }).
template <class... F>
engine::TaskHandle DoAfterSeconds(engine::Component& executer, float seconds, F&&... actions) {
    return DoAfterSeconds(executer, seconds, std::vector<Action>{Action(std::forward<F>(actions))...});
}
template <class... F>
engine::TaskHandle DoAfterSecondsRealtime(engine::Component& executer, float seconds, F&&... actions) {
    return DoAfterSecondsRealtime(executer, seconds, std::vector<Action>{Action(std::forward<F>(actions))...});
}
/// The callables as one list: progress actions when the first takes the progress, else plain actions.
template <class F0, class... F>
auto ActionList(F0&& first, F&&... rest) {
    if constexpr (std::is_invocable_v<F0, float>)
        return std::vector<ProgressAction>{ProgressAction(std::forward<F0>(first)),
                                           ProgressAction(std::forward<F>(rest))...};
    else
        return std::vector<Action>{Action(std::forward<F0>(first)), Action(std::forward<F>(rest))...};
}
template <class F>
concept NotAnActionList = !std::is_same_v<std::decay_t<F>, std::vector<Action>> &&
                          !std::is_same_v<std::decay_t<F>, std::vector<ProgressAction>>;

template <NotAnActionList F0, class... F>
engine::TaskHandle DoForSeconds(engine::Component& executer, float seconds, F0&& first, F&&... rest) {
    return DoForSeconds(executer, seconds, ActionList(std::forward<F0>(first), std::forward<F>(rest)...));
}
template <NotAnActionList F0, class... F>
engine::TaskHandle DoForSecondsRealtime(engine::Component& executer, float seconds, F0&& first, F&&... rest) {
    return DoForSecondsRealtime(executer, seconds, ActionList(std::forward<F0>(first), std::forward<F>(rest)...));
}

}  // namespace rw::PelnorExtensions
