/*
 * Classifies the end of a run from the frame in which the water last fell from above zero to zero
 * or less. Sample keeps a short ring of past lengths and compares the growth since the oldest with
 * what the speed would allow; Reason reads the stored verdict afterwards. Sample must run on every
 * frame, or the drop may be missed.
 */
#include "app/EndReasonWatch.hpp"

#include "game/root/GrowRoot.hpp"

namespace rw::app {

const char* EndReasonName(EndReason reason) {
    switch (reason) {
        case EndReason::Finished: return "finish";
        case EndReason::OutOfWater: return "water";
        case EndReason::StalledOnRock: return "rock";
        case EndReason::Poisoned: return "poison";
    }
    return "water";
}

void EndReasonWatch::Sample(const GrowRoot& root, double now) {
    // Without parameters the speed is 0, and the root then counts as stalled only if it became
    // shorter.
    const float speed = root.Params() ? root.Params()->Speed() : 0.0f;
    Sample(root.Water(), root.IsPoisoned(), root.Length(), speed, now);
}

void EndReasonWatch::Sample(float water, bool poisoned, float length, float speed, double now) {
    const int newest = (_next + kSlots - 1) % kSlots;
    // Slots are a quarter second apart; the small tolerance keeps rounding from delaying one by a
    // frame.
    if (_filled == 0 || now - _slots[static_cast<std::size_t>(newest)].time >= kWindowSeconds / (kSlots - 1) - 1e-6) {
        _slots[static_cast<std::size_t>(_next)] = {now, length};
        _next = (_next + 1) % kSlots;
        if (_filled < kSlots) ++_filled;
    }
    // _lastWater starts at -1, so a first sample that is already dry sets no reason.
    if (_lastWater > 0.0f && water <= 0.0f) {
        // The oldest sample kept is about a window old once the ring is full.
        const Slot& oldest = _slots[static_cast<std::size_t>(_filled < kSlots ? 0 : _next)];
        const double span = now - oldest.time;
        // At speed 2 over a span of 1 s, growth below 0.25 * 2 * 1 = 0.5 is a stall.
        const bool stalled = span > 0.0 && length - oldest.length < kStalledShare * speed * static_cast<float>(span);
        _dry = poisoned ? EndReason::Poisoned : stalled ? EndReason::StalledOnRock : EndReason::OutOfWater;
    }
    _lastWater = water;
}

EndReason EndReasonWatch::Reason(bool completed) const { return completed ? EndReason::Finished : _dry; }

}  // namespace rw::app
