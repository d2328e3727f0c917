/*
 * Polls coroutine tasks against the frame clock: a phase walks the records, goes down from a root
 * to its innermost unfinished child, and resumes that child if its wait is over. Time::BeginFrame
 * has to come first, since waits for frames and seconds compare with the clock. A resumed task may
 * call Start or Stop, so during a phase new records are appended and ended ones only emptied; they
 * are erased once no phase is running.
 */
#include "engine/core/TaskScheduler.hpp"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/Time.hpp"
#include "engine/diagnostics/Assert.hpp"
#include "engine/diagnostics/Log.hpp"

namespace engine {

namespace detail {
std::uint64_t CurrentFrame() { return Time::FrameCount(); }
double CurrentGameTime() { return Time::GameTime(); }
double CurrentRealTime() { return Time::RealTime(); }
}  // namespace detail

namespace {
// A wait for 1.0 s is due at a clock reading of 0.9999995, so rounding in the summed frame steps
// need not cost a further frame.
constexpr double kTimeTolerance = 1e-6;

// Only the innermost unfinished child can go on, as its parents are suspended waiting for it.
Task::Handle Leaf(Task::Handle h) {
    while (h.promise().wait == WaitKind::Child && h.promise().child && !h.promise().child.promise().done)
        h = h.promise().child;
    return h;
}

[[maybe_unused]] bool OwnerAlive(const auto& record) {
    if (!record.hasLife) return true;
    const auto life = record.life.lock();
    // An expired token counts as dead, just like one whose alive flag is off.
    return life && life->alive;
}

void ReportError(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        Log::Error(std::string("Timed task ended by an exception: ") + e.what());
    } catch (...) {
        Log::Error("Timed task ended by an unknown exception");
    }
}
}  // namespace

TaskScheduler::~TaskScheduler() { Clear(); }

TaskHandle TaskScheduler::Start(const void* owner, const std::shared_ptr<LifeToken>& life, Task task) {
    RW_ASSERT(!life || life->alive, "a timed task started for an owner already destroyed");
    ++_started;
    Task::Handle h = task.Release();
    if (!h) return {};
    // An ended task gets no record, so no phase would report its error or free its coroutine; both
    // happen here.
    if (h.promise().done) {
        if (h.promise().error) ReportError(h.promise().error);
        h.destroy();
        return {};
    }
    Record r;
    r.root = h;
    r.owner = owner;
    r.life = life;
    r.hasLife = life != nullptr;
    r.id = ++_nextId;
    _records.push_back(r);
    return TaskHandle{r.id};
}

void TaskScheduler::Finish(Record& r) {
    if (!r.root) return;
    // A coroutine must not be destroyed while it executes, which is the case when a task stops
    // itself. RunPhase destroys it after resume() returns.
    if (r.running) {
        r.stopRequested = true;  // destroyed once it suspends
        return;
    }
    r.root.destroy();
    r.root = {};
}

void TaskScheduler::Stop(TaskHandle handle) {
    if (!handle) return;
    for (auto& r : _records)
        if (r.id == handle.id) Finish(r);
    Compact();
}

void TaskScheduler::StopAll(const void* owner) {
    for (auto& r : _records)
        if (r.owner == owner) Finish(r);
    Compact();
}

bool TaskScheduler::IsRunning(TaskHandle handle) const {
    if (!handle) return false;
    for (const auto& r : _records)
        if (r.id == handle.id) return r.root && !r.stopRequested;
    return false;
}

int TaskScheduler::Count() const {
    int n = 0;
    for (const auto& r : _records) n += (r.root && !r.stopRequested) ? 1 : 0;
    return n;
}

bool TaskScheduler::IsDue(const Task::promise_type& leaf, bool endOfFrame) const {
    const std::uint64_t frame = Time::FrameCount();
    if (endOfFrame) return leaf.wait == WaitKind::EndOfFrame;
    // A task suspended in frame 10 is not due before frame 11, even if its predicate is already
    // true. The end-of-frame test comes earlier because such a wait may end in the frame it began.
    if (leaf.suspendFrame >= frame) return false;
    switch (leaf.wait) {
        case WaitKind::NextFrame: return true;
        case WaitKind::ScaledSeconds: return Time::GameTime() + kTimeTolerance >= leaf.target;
        case WaitKind::RealSeconds: return Time::RealTime() + kTimeTolerance >= leaf.target;
        case WaitKind::Predicate: return !leaf.predicate || leaf.predicate();
        default: return false;
    }
}

void TaskScheduler::RunPhase(bool endOfFrame) {
    ++_depth;
    // Fixed before the loop: tasks started by a resumed task land behind this count and wait for a
    // later phase.
    const std::size_t count = _records.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (!_records[i].root || _records[i].stopRequested) continue;
        Task::Handle leaf = Leaf(_records[i].root);
        if (!IsDue(leaf.promise(), endOfFrame)) continue;
        RW_ASSERT(OwnerAlive(_records[i]), "a timed task was resumed after its owner was destroyed");
        // Cleared before resuming, because the task sets its next wait while it runs; clearing
        // afterwards would erase that.
        leaf.promise().wait = WaitKind::None;
        leaf.promise().predicate = nullptr;
        _records[i].running = true;
        leaf.resume();
        // Resuming may have started new tasks; `_records` can have grown, so index again.
        Record& r = _records[i];
        r.running = false;
        if (r.root.promise().done && r.root.promise().error) ReportError(r.root.promise().error);
        if (r.root.promise().done || r.stopRequested) {
            r.root.destroy();
            r.root = {};
        }
    }
    --_depth;
    Compact();
}

void TaskScheduler::RunFramePhase() { RunPhase(false); }
void TaskScheduler::RunEndOfFramePhase() { RunPhase(true); }

void TaskScheduler::Compact() {
    // Erasing during a phase would shift the records that RunPhase addresses by index.
    if (_depth > 0) return;
    std::erase_if(_records, [](const Record& r) { return !r.root; });
}

void TaskScheduler::Clear() {
    for (auto& r : _records) {
        if (r.root && !r.running) r.root.destroy();
        r.root = {};
    }
    _records.clear();
}

}  // namespace engine
