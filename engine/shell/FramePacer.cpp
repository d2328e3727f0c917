/*
 * Chooses a frame's step from the fixed step, the target rate or the capped real time, and
 * computes the pause left after its work.
 */
#include "engine/shell/FramePacer.hpp"

#include <algorithm>

namespace engine {

FramePacer::FramePacer(double fixedStepSeconds, float maxFrameSeconds)
    : _fixed(fixedStepSeconds > 0.0 ? fixedStepSeconds : 0.0), _maxFrame(maxFrameSeconds) {}

float FramePacer::BeginFrame(double now, int frameRate) {
    float step;
    if (Fixed())
        step = static_cast<float>(_fixed);
    else if (_reset)
        step = 1.0f / static_cast<float>(std::max(1, frameRate));
    else
        step = std::min(static_cast<float>(now - _previousStart), _maxFrame);
    // Stored in the other modes too, so the next real step has a start to measure from.
    _previousStart = now;
    _reset = false;
    return step;
}

double FramePacer::WaitSeconds(double frameStart, double now, int frameRate) const {
    if (Fixed()) return 0.0;
    // At 50 frames per second, 12 ms spent leaves 8 ms.
    const double budget = 1.0 / std::max(1, frameRate);
    return std::max(0.0, budget - (now - frameStart));
}

}  // namespace engine
