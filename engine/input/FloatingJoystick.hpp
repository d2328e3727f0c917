// The on-screen joystick that appears where a finger goes down outside the UI: its base stays at
// the press point, its knob follows the finger up to the base's radius, and the knob's offset is
// the two axes. Pure logic in viewport pixels; the window feeds it and draws it.
#pragma once

#include "engine/core/Math.hpp"

namespace engine {

class FloatingJoystick {
public:
    /// `radiusPixels`: knob travel for a full axis (> 0); `deadZone`: fraction 0..1 of it that reads as 0.
    FloatingJoystick(float radiusPixels, float deadZone);

    /// Changes the travel (the window was resized); the held knob keeps its direction.
    void SetRadius(float radiusPixels);
    float Radius() const { return _radius; }

    /// A press outside the UI at `point` (viewport pixels): the base appears there.
    void Press(Vec2 point);
    /// The finger moved; ignored while not held.
    void Drag(Vec2 point);
    /// The finger lifted (or the press was cancelled): hidden, axes back to 0.
    void Release();

    bool IsHeld() const { return _held; }
    /// Base centre and drawn knob centre, viewport pixels (meaningful while held).
    Vec2 Center() const { return _center; }
    Vec2 Knob() const;
    /// Horizontal (right +) and vertical (up +) in -1..1, length at most 1; 0 inside the dead zone
    /// and while not held; the range beyond the dead zone is stretched back to 0..1.
    Vec2 Axes() const;

private:
    float _radius;
    float _deadZone;
    bool _held = false;
    Vec2 _center;
    Vec2 _finger;
};

}  // namespace engine
