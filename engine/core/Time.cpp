/*
 * Steps the shared game and real clocks once per BeginFrame and puts back their defaults on Reset.
 */
#include "engine/core/Time.hpp"

namespace engine {

void Time::BeginFrame(float unscaledSeconds) {
    // A negative step would turn both clocks back; it counts as zero, yet the frame number still
    // rises.
    if (unscaledSeconds < 0.0f) unscaledSeconds = 0.0f;
    _unscaledDeltaTime = unscaledSeconds;
    _deltaTime = unscaledSeconds * _timeScale;
    _gameTime += _deltaTime;
    _realTime += _unscaledDeltaTime;
    ++_frameCount;
}

void Time::Reset() {
    _deltaTime = 0.0f;
    _unscaledDeltaTime = 0.0f;
    _gameTime = 0.0;
    _realTime = 0.0;
    _timeScale = 1.0f;
    _fixedDeltaTime = 0.02f;
    _targetFrameRate = -1;
    _frameCount = 0;
}

}  // namespace engine
