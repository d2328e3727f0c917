// The matrices of the world pass: object to world, world to the camera's view, perspective.
// Column-major float[16] as GL takes them. The camera looks along its local +z at the game plane,
// x right, y up; a point in front of it has a positive view depth.
#pragma once

#include <array>

#include "engine/Math.hpp"

namespace engine {

struct Mat4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    const float* Data() const { return m.data(); }
    float& At(int row, int column) { return m[static_cast<std::size_t>(column * 4 + row)]; }
    float At(int row, int column) const { return m[static_cast<std::size_t>(column * 4 + row)]; }

    Mat4 operator*(const Mat4& o) const;
    /// The point transformed, divided by w (clip space to normalised device coordinates).
    Vec3 TransformPoint(Vec3 p) const;

    /// Translation, then rotation, then scale, applied to a point in that reverse order (scale first).
    static Mat4 TRS(Vec3 position, Quat rotation, Vec3 scale);
    /// World to view: x right, y up, z the depth in front of the camera.
    static Mat4 View(Vec3 cameraPosition, Quat cameraRotation);
    /// View to clip for a vertical field of view in degrees; depth `near` maps to -1, `far` to 1.
    static Mat4 Perspective(float fieldOfViewDegrees, float aspect, float near, float far);
};

/// Distance in front of the camera along its view direction (larger is farther).
float ViewDepth(Vec3 cameraPosition, Quat cameraRotation, Vec3 point);

}  // namespace engine
