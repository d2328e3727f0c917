/*
 * Forwards two kinds of storage event to one plain function pointer each and counts reported
 * failures. All methods share a single static State; Changed and ProgressMade do nothing while
 * their listener is null, and failures add up until the test reset.
 */
#include "engine/storage/StorageSync.hpp"

namespace engine {
namespace {
struct State {
    StorageSync::Listener changed = nullptr;
    StorageSync::Listener progress = nullptr;
    int failures = 0;
};

State& Current() {
    static State state;
    return state;
}
}  // namespace

void StorageSync::SetListener(Listener listener) { Current().changed = listener; }

void StorageSync::Changed() {
    if (Listener listener = Current().changed) listener();
}

void StorageSync::SetProgressListener(Listener listener) { Current().progress = listener; }

void StorageSync::ProgressMade() {
    if (Listener listener = Current().progress) listener();
}

void StorageSync::ReportFailure() { ++Current().failures; }

int StorageSync::Failures() { return Current().failures; }

void StorageSync::ResetFailuresForTests() { Current().failures = 0; }

}  // namespace engine
