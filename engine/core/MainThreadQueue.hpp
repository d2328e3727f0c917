// Work handed to the main thread from other threads (a real-time timer's callbacks), run at the
// start of the next frame.
#pragma once

#include <functional>

namespace engine {

class MainThreadQueue {
public:
    /// Thread-safe.
    static void Post(std::function<void()> work);
    /// Runs everything posted so far, on the calling (main) thread.
    static void Drain();
};

}  // namespace engine
