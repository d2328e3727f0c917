#include "utils/PelnorAsync.hpp"

#include "engine/MainThreadQueue.hpp"
#include "engine/RealTimer.hpp"

namespace rw {

int PelnorAsync::DelayMilliseconds(float seconds) {
    const float ms = seconds * 1000.0f;
    return static_cast<int>(ms);
}

std::shared_ptr<const PelnorAsync::Operation> PelnorAsync::DoAfterSeconds(float seconds,
                                                                          std::vector<std::function<void()>> actions) {
    auto op = std::make_shared<Operation>();
    const int ms = DelayMilliseconds(seconds);
    engine::RealTimer::After(ms, [op, actions = std::move(actions)]() mutable {
        engine::MainThreadQueue::Post([op, actions = std::move(actions)] {
            try {
                for (auto& a : actions)
                    if (a) a();
            } catch (...) {
                op->error = std::current_exception();
            }
            op->done = true;
        });
    });
    return op;
}

}  // namespace rw
