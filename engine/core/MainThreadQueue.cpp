/*
 * Collects callbacks under a mutex; Drain takes the whole list at once and runs it in posting
 * order.
 */
#include "engine/core/MainThreadQueue.hpp"

#include <mutex>
#include <vector>

namespace engine {
namespace {
std::mutex g_mutex;
std::vector<std::function<void()>> g_pending;
}  // namespace

void MainThreadQueue::Post(std::function<void()> work) {
    std::lock_guard lock(g_mutex);
    g_pending.push_back(std::move(work));
}

void MainThreadQueue::Drain() {
    std::vector<std::function<void()>> work;
    {
        std::lock_guard lock(g_mutex);
        if (g_pending.empty()) return;
        work.swap(g_pending);
    }
    // Runs unlocked, so a callback may Post again; that work waits for the next Drain.
    for (auto& w : work) w();
}

}  // namespace engine
