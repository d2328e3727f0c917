/*
 * Runs callbacks after a real-time delay and reports the outcome through a shared Operation. A
 * delay that cannot be converted yields an operation already finished with an error; otherwise the
 * timer callback just posts a job, and that job runs the actions and fills in the state.
 */
#include "utils/PelnorAsync.hpp"

#include <stdexcept>
#include <string>

#include "engine/core/MainThreadQueue.hpp"
#include "engine/core/RealTimer.hpp"

namespace rw {

std::optional<int> PelnorAsync::DelayMilliseconds(float seconds) {
    const float ms = seconds * 1000.0f;
    // 2^31 is exact as a float; anything from there on (and NaN, which fails every test) has no int.
    if (!(ms >= 0.0f && ms < 2147483648.0f)) return std::nullopt;
    return static_cast<int>(ms);
}

std::shared_ptr<const PelnorAsync::Operation> PelnorAsync::DoAfterSeconds(float seconds,
                                                                          std::vector<std::function<void()>> actions) {
    auto op = std::make_shared<Operation>();
    const std::optional<int> ms = DelayMilliseconds(seconds);
    if (!ms) {
        op->error = std::make_exception_ptr(std::out_of_range("PelnorAsync.DoAfterSeconds: a delay of " +
                                                              std::to_string(seconds) + " s cannot be waited"));
        op->done = true;
        return op;
    }
    // The captured op keeps the state alive even if the caller drops its pointer; mutable lets the
    // actions be moved onward instead of copied.
    engine::RealTimer::After(*ms, [op, actions = std::move(actions)]() mutable {
        engine::MainThreadQueue::Post([op, actions = std::move(actions)] {
            try {
                for (auto& a : actions)
                    if (a) a();
            } catch (...) {
                op->error = std::current_exception();
            }
            // Set after any error is stored, so code that sees done can read error.
            op->done = true;
        });
    });
    return op;
}

}  // namespace rw
