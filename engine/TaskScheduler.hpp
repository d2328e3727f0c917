// Runs the timed tasks of one scene: keeps them in start order, resumes each once per frame when its
// wait is over, and destroys them when stopped. Owners are opaque pointers (the components).
#pragma once

#include <vector>

#include "engine/Task.hpp"

namespace engine {

class TaskScheduler {
public:
    TaskScheduler() = default;
    TaskScheduler(const TaskScheduler&) = delete;
    TaskScheduler& operator=(const TaskScheduler&) = delete;
    ~TaskScheduler();

    /// Adopts a task whose first step has already run. A task that already ended gets a stale handle.
    TaskHandle Start(const void* owner, Task task);
    /// Stops one task; it makes no further calls. Safe on stale handles and from inside the task.
    void Stop(TaskHandle handle);
    /// Stops every task of `owner`.
    void StopAll(const void* owner);
    bool IsRunning(TaskHandle handle) const;
    /// Number of tasks still running.
    int Count() const;

    /// Resumes tasks waiting for a frame, for seconds or for a predicate. Once per frame.
    void RunFramePhase();
    /// Resumes tasks waiting for the end of this frame.
    void RunEndOfFramePhase();
    /// Stops everything (scene unload).
    void Clear();

private:
    struct Record {
        Task::Handle root;
        const void* owner = nullptr;
        std::uint64_t id = 0;
        bool running = false;
        bool stopRequested = false;
    };

    void RunPhase(bool endOfFrame);
    bool IsDue(const Task::promise_type& leaf, bool endOfFrame) const;
    void Finish(Record& r);
    void Compact();

    std::vector<Record> _records;
    std::uint64_t _nextId = 0;
    int _depth = 0;
};

}  // namespace engine
