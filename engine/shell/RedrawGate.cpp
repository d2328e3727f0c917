#include "engine/shell/RedrawGate.hpp"

#include <algorithm>

namespace engine {

namespace {
// Frame times jitter: a frame this much early still counts as on time for the decorative rate.
constexpr double kEarlySeconds = 0.002;
}  // namespace

RedrawGate::RedrawGate(int decorativeFrameRate) : _decorativeInterval(1.0 / std::max(1, decorativeFrameRate)) {}

bool RedrawGate::Draw(const Picture& picture, double seconds, bool forced) {
    bool draw = forced || !_onScreen || picture.still != _shown.still;
    if (!draw && (picture.decorative != _shown.decorative || picture.timeAnimated))
        draw = seconds - _shownAt >= _decorativeInterval - kEarlySeconds;
    if (!draw) return false;
    _shown = picture;
    _shownAt = seconds;
    _onScreen = true;
    return true;
}

}  // namespace engine
