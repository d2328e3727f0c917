/*
 * Keeps one process-wide listener, null until set, and calls it directly within each reported
 * change.
 */
#include "engine/StorageSync.hpp"

namespace engine {
namespace {
StorageSync::Listener& Current() {
    static StorageSync::Listener listener = nullptr;
    return listener;
}
}  // namespace

void StorageSync::SetListener(Listener listener) { Current() = listener; }

void StorageSync::Changed() {
    if (Listener listener = Current()) listener();
}

}  // namespace engine
