// The matrices of the world pass: object to world, world to the camera's view, perspective.
// Column-major float[16] as GL takes them. The camera looks along its local +z at the game plane,
// x right, y up; a point in front of it has a positive view depth.
#pragma once

#include <array>

#include "engine/core/Math.hpp"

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

/// How many texels one screen pixel steps over, at most, on a quad whose image is mapped affinely
/// onto the screen: three of its corners in pixels (`pixels[1]` the one shared by the two edges)
/// and the same corners' texture coordinates in texels. This is the footprint mipmap selection
/// measures (the larger of the steps along x and along y); infinity for a quad with no area.
float TexelsPerPixel(const Vec2 (&pixels)[3], const Vec2 (&texels)[3]);

/// The bottom-left, top-left and top-right corners of the unit square (centred on its origin) moved
/// by `model`, in pixels of a viewport of `size` seen through `viewProjection`. False when the
/// square does not face the camera squarely (its corners at different depths) or reaches behind
/// it: then the screen does not map its image affinely and three corners do not tell the texels.
bool FacingCorners(const Mat4& viewProjection, Vec2 size, const Mat4& model, Vec2 (&pixels)[3]);

/// Whether a parallelogram given by three corners in pixels (`pixels[1]` the one shared by the two
/// edges) reaches into a viewport of `size` pixels at the origin.
bool ReachesViewport(const Vec2 (&pixels)[3], Vec2 size);

/// Texels per pixel below which a mipmapped texture is sampled from its full-size level alone
/// (magnified, with a margin for the rasteriser's own rounding of the level), so a sampler without
/// mipmaps draws the same pixels for less work.
inline constexpr float kMagnifiedTexelsPerPixel = 0.95f;

}  // namespace engine
