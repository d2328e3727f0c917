// A delay on a real timer, independent of the frame loop and of the time scale. The actions run on
// the main thread (posted to the engine's main-thread queue), at the start of a frame.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace rw {

class PelnorAsync {
public:
    /// State of one delay: done once every action ran, or once one threw (remaining actions skipped).
    struct Operation {
        bool done = false;
        std::exception_ptr error;
    };

    /// Waits `seconds` × 1000 milliseconds, truncated to whole milliseconds, then calls the actions.
    /// A delay that is negative, not a number or longer than an int of milliseconds completes at once
    /// with a std::out_of_range error and calls no action.
    static std::shared_ptr<const Operation> DoAfterSeconds(float seconds, std::vector<std::function<void()>> actions);
    /// The whole milliseconds a delay of `seconds` waits (0.0015 → 1, 0.0009 → 0); nothing for a delay
    /// that is negative, not a number or does not fit an int of milliseconds.
    static std::optional<int> DelayMilliseconds(float seconds);
};

}  // namespace rw
