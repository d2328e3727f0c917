// The save hook of a windowed game, run at most once between two frames and never beside one.
//
// The main loop holds Frame() while game code runs. The system may ask for a save from its own
// thread (Android's will-enter-background arrives in an event filter): that call waits for the
// frame to end. A call on the main thread happens inside the frame (the event pump) and runs at
// once. After a save, further requests do nothing until the next frame has run.
#pragma once

#include <functional>
#include <mutex>
#include <thread>

namespace engine {

class SaveGuard {
public:
    /// The thread that constructs the guard is the main thread.
    SaveGuard() = default;

    void SetHook(std::function<void()> hook) { _hook = std::move(hook); }
    /// Held by the main loop while a frame runs.
    std::mutex& Frame() { return _frame; }
    /// Saves now; the caller holds Frame(). Exceptions of the hook reach the caller.
    void SaveLocked();
    /// Saves from any thread: at once on the main thread, after the running frame elsewhere.
    void Save();
    /// A frame of game code ran since: the next request saves again. Call with Frame() held.
    void FrameRan() { _savedSinceFrame = false; }

private:
    std::mutex _frame;
    std::thread::id _mainThread = std::this_thread::get_id();
    std::function<void()> _hook;
    bool _savedSinceFrame = false;
};

}  // namespace engine
