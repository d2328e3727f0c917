// Tells why a run ended by watching the player root frame by frame: the last time its water ran
// dry, was it poisoned, or had its tip stood (nearly) still for the last second against a rock?
// A water find afterwards (by a side root) clears nothing: the last time it ran dry counts.
#pragma once

#include <array>

#include "app/SimRunner.hpp"

namespace rw {
class GrowRoot;
}

namespace rw::app {

class EndReasonWatch {
public:
    /// Below this share of its free speed over the last second the tip counts as stalled.
    static constexpr float kStalledShare = 0.25f;
    static constexpr float kWindowSeconds = 1.0f;

    /// One frame: the root's water, poison and length now, at game time `now` (s).
    void Sample(const GrowRoot& root, double now);
    /// The same from plain values (what Sample reads), for the classification alone.
    void Sample(float water, bool poisoned, float length, float speed, double now);
    /// The reason for a run that reached the finish or not.
    EndReason Reason(bool completed) const;

private:
    static constexpr int kSlots = 5;  // samples a quarter of the window apart: the oldest is a window old
    struct Slot {
        double time = 0;
        float length = 0;
    };
    std::array<Slot, kSlots> _slots{};
    int _filled = 0;
    int _next = 0;
    float _lastWater = -1;  // before the first sample
    EndReason _dry = EndReason::OutOfWater;
};

}  // namespace rw::app
