/*
 * Evaluates easing curves as closed formulas without stored state, so an animation may ask for any
 * moment in any order. Two-part curves double the clamped time and switch formula at the middle.
 */
#include "utils/Easing.hpp"

#include <cmath>

#include "engine/core/Math.hpp"
#include "utils/MathUtils.hpp"

namespace rw {

float Easing::OutCubic(float time) {
    const float t = engine::Clamp01(time) - 1.0f;
    return t * t * t + 1.0f;
}

float Easing::InOutCubic(float time) {
    const float u = engine::Clamp01(time) * 2.0f;
    if (u < 1.0f) return 0.5f * u * u * u;
    const float v = u - 2.0f;
    return 0.5f * (v * v * v + 2.0f);
}

float Easing::OutBack(float time, float amplitude) {
    const float t = engine::Clamp01(time) - 1.0f;
    return t * t * ((amplitude + 1.0f) * t + amplitude) + 1.0f;
}

float Easing::InOutElastic(float time, float amplitude, float period) {
    const float t = engine::Clamp01(time);
    // Returns the ends exactly, as the formula alone can leave a small remainder there.
    if (t == 0.0f) return 0.0f;
    const float u = t * 2.0f;
    if (u == 2.0f) return 1.0f;

    float a = amplitude;
    float p = period == 0.0f ? 0.45f : period;
    float s;
    if (a < 1.0f) {
        a = 1.0f;
        s = p / 4.0f;
    } else {
        // The phase shift makes the wave -1 / a at v = 0, so both halves meet at 0.5.
        s = p / MathUtils::_2PI * std::asin(1.0f / a);
    }
    const float v = u - 1.0f;
    const float wave = std::sin((v - s) * MathUtils::_2PI / p);
    if (u < 1.0f) return -0.5f * a * std::pow(2.0f, 10.0f * v) * wave;
    return 0.5f * a * std::pow(2.0f, -10.0f * v) * wave + 1.0f;
}

float Easing::Jump(float time, int jumps, float fade) {
    const float t = engine::Clamp01(time);
    // One jump with fade 1 gives 0.75 at t = 0.25.
    return std::sin(MathUtils::_2PI * static_cast<float>(jumps) * t) * std::pow(1.0f - t, fade);
}

}  // namespace rw
