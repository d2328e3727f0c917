/*
 * Passes each wait to the installed backend or, with none set, to a detached thread that sleeps
 * and then runs the callback itself.
 */
#include "engine/core/RealTimer.hpp"

#include <chrono>
#include <thread>

namespace engine {
namespace {
RealTimer::Backend& Current() {
    static RealTimer::Backend backend = nullptr;
    return backend;
}
}  // namespace

void RealTimer::SetBackend(Backend backend) { Current() = backend; }

void RealTimer::After(int milliseconds, std::function<void()> done) {
    if (Backend backend = Current()) {
        backend(milliseconds, std::move(done));
        return;
    }
    // The thread outlives this call, so it takes the callback by move and owns it.
    std::thread([milliseconds, done = std::move(done)] {
        if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
        done();
    }).detach();
}

}  // namespace engine
