// One key point of a growing ribbon: where the line bent or got long enough, in the ribbon's local
// frame. An immutable value.
#pragma once

#include "engine/core/Math.hpp"

namespace rw {

struct GrowLinePoint {
    GrowLinePoint(engine::Vec2 position, engine::Vec2 direction, float length)
        : Position(position), Direction(direction), LengthAtPoint(length), Tangent(-direction.y, direction.x) {}

    const engine::Vec2 Position;   // local position of the key point
    const engine::Vec2 Direction;  // unit direction of the step that added it ((0, 0) for a zero step)
    const float LengthAtPoint;     // length of the line from its start to here, local units
    const engine::Vec2 Tangent;    // the side vector: Direction turned 90° counter-clockwise
};

}  // namespace rw
