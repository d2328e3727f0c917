/*
 * Chooses by calling thread whether a save must lock the frame first.
 */
#include "engine/shell/SaveGuard.hpp"

namespace engine {

void SaveGuard::SaveLocked() {
    if (_savedSinceFrame || !_hook) return;
    // Set before the hook runs, so even a hook that throws is not repeated until FrameRan.
    _savedSinceFrame = true;
    _hook();
}

void SaveGuard::Save() {
    if (std::this_thread::get_id() == _mainThread) {
        SaveLocked();
    } else {
        std::lock_guard<std::mutex> lock(_frame);
        SaveLocked();
    }
}

}  // namespace engine
