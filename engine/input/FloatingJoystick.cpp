/*
 * Turns a finger's press, drag and release into a base, a knob and two axes. Press fixes the base
 * and Drag moves only the raw finger; Knob and Axes derive their results on each call, so a new
 * radius takes effect at once.
 */
#include "engine/input/FloatingJoystick.hpp"

#include <algorithm>

namespace engine {

FloatingJoystick::FloatingJoystick(float radiusPixels, float deadZone)
    : _radius(radiusPixels > 0.0f ? radiusPixels : 1.0f), _deadZone(std::clamp(deadZone, 0.0f, 0.99f)) {}

void FloatingJoystick::SetRadius(float radiusPixels) {
    if (radiusPixels > 0.0f) _radius = radiusPixels;
}

void FloatingJoystick::Press(Vec2 point) {
    _held = true;
    _center = point;
    _finger = point;
}

void FloatingJoystick::Drag(Vec2 point) {
    if (_held) _finger = point;
}

void FloatingJoystick::Release() {
    _held = false;
    _finger = _center;
}

Vec2 FloatingJoystick::Knob() const {
    const Vec2 offset = _finger - _center;
    const float length = offset.Magnitude();
    return length > _radius ? _center + offset * (_radius / length) : _finger;
}

Vec2 FloatingJoystick::Axes() const {
    if (!_held) return {};
    const Vec2 offset = (Knob() - _center) / _radius;
    const float length = offset.Magnitude();
    if (length <= _deadZone || length <= 0.0f) return {};
    // With a dead zone of 0.2, a length of 0.6 becomes 0.4 / 0.8 = 0.5; the constructor's 0.99 cap
    // keeps the divisor above 0.
    const float stretched = std::min(1.0f, (length - _deadZone) / (1.0f - _deadZone));
    return offset * (stretched / length);
}

}  // namespace engine
