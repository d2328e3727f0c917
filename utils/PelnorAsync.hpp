// A delay on a real timer, independent of the frame loop and of the time scale. The actions run on
// the main thread (posted to the engine's main-thread queue), at the start of a frame.
#pragma once

#include <exception>
#include <functional>
#include <memory>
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
    static std::shared_ptr<const Operation> DoAfterSeconds(float seconds, std::vector<std::function<void()>> actions);
    /// The whole milliseconds a delay of `seconds` waits (0.0015 → 1, 0.0009 → 0).
    static int DelayMilliseconds(float seconds);
};

}  // namespace rw
