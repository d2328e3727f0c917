#include "utils/PelnorAsync.hpp"

#include <chrono>
#include <thread>

#include "engine/MainThreadQueue.hpp"

namespace rw {

int PelnorAsync::DelayMilliseconds(float seconds) {
    const float ms = seconds * 1000.0f;
    return static_cast<int>(ms);
}

std::shared_ptr<const PelnorAsync::Operation> PelnorAsync::DoAfterSeconds(float seconds,
                                                                          std::vector<std::function<void()>> actions) {
    auto op = std::make_shared<Operation>();
    const int ms = DelayMilliseconds(seconds);
    std::thread([op, ms, actions = std::move(actions)]() mutable {
        if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        engine::MainThreadQueue::Post([op, actions = std::move(actions)] {
            try {
                for (auto& a : actions)
                    if (a) a();
            } catch (...) {
                op->error = std::current_exception();
            }
            op->done = true;
        });
    }).detach();
    return op;
}

}  // namespace rw
