// Easing curves for progress-driven animations. Every curve first clamps `time` to [0, 1], so values
// before the start equal the value at 0 and values after the end the value at 1. Single precision.
#pragma once

namespace rw {

class Easing {
public:
    Easing() = delete;

    /// (t − 1)³ + 1: fast start, soft landing.
    static float OutCubic(float time);
    /// Cubic ease in for the first half, ease out for the second; 0.5 at t = 0.5.
    static float InOutCubic(float time);
    /// Overshoots past 1 and settles back; `amplitude` (s) sets the overshoot; 0 gives OutCubic.
    static float OutBack(float time, float amplitude);
    /// Spring-like swing around both ends; exactly 0 at t = 0 and 1 at t = 1.
    /// `amplitude` below 1 counts as 1; `period` 0 counts as 0.45.
    static float InOutElastic(float time, float amplitude, float period);
    /// sin(2π·jumps·t)·(1 − t)^fade: `jumps` bounces that die out, 0 at both ends.
    static float Jump(float time, int jumps, float fade);
};

}  // namespace rw
