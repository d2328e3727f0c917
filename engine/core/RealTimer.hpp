// A wait on the real clock, independent of frames and of the time scale. The callback runs once the
// time has passed, off the frame: on a sleeping thread of its own by default, or on the platform's
// timer where there are no threads (the browser). Either way it must only hand work to the main
// thread (MainThreadQueue::Post), which then runs it at the start of the next frame.
#pragma once

#include <functional>

namespace engine {

class RealTimer {
public:
    using Backend = void (*)(int milliseconds, std::function<void()> done);
    /// Replaces how waits are made; nullptr goes back to a sleeping thread per wait. Main thread only.
    static void SetBackend(Backend backend);
    /// Calls `done` once, `milliseconds` (0 or more) after now.
    static void After(int milliseconds, std::function<void()> done);
};

}  // namespace engine
