// Runs the timed tasks of one scene: keeps them in start order, resumes each once per frame when its
// wait is over, and destroys them when stopped. Owners are opaque pointers (the components).
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Ref.hpp"
#include "engine/core/Task.hpp"

namespace engine {

class TaskScheduler {
public:
    /// Room for this many running tasks before the list grows.
    static constexpr std::size_t kReservedTasks = 64;
    TaskScheduler() { _records.reserve(kReservedTasks); }
    TaskScheduler(const TaskScheduler&) = delete;
    TaskScheduler& operator=(const TaskScheduler&) = delete;
    ~TaskScheduler();

    /// Adopts a task whose first step has already run. A task that already ended gets a stale handle.
    TaskHandle Start(const void* owner, Task task) { return Start(owner, nullptr, std::move(task)); }
    /// The same for an owner with a life token: resuming a task of a destroyed owner is a mistake
    /// (its tasks must have been stopped with it), and so is starting one for an owner already gone.
    TaskHandle Start(const void* owner, const std::shared_ptr<LifeToken>& life, Task task);
    /// Stops one task; it makes no further calls. Safe on stale handles and from inside the task.
    void Stop(TaskHandle handle);
    /// Stops every task of `owner`.
    void StopAll(const void* owner);
    bool IsRunning(TaskHandle handle) const;
    /// Tasks handed to Start so far (ended ones included).
    std::uint64_t Started() const { return _started; }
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
        std::weak_ptr<LifeToken> life;
        bool hasLife = false;  // owners without a life token are not checked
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
    std::uint64_t _started = 0;
    int _depth = 0;
};

}  // namespace engine
