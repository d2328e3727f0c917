/*
 * Builds and applies the world pass's matrices, and measures how a flat quad lands on the screen.
 * A point goes through the model matrix, the view and the projection, and the division by w comes
 * last. FacingCorners yields three pixel corners in the order TexelsPerPixel and ReachesViewport
 * expect, with the shared corner in the middle; its pixels are meant for them only when it returns
 * true.
 */
#include "engine/render/RenderMath.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

// The product applies `o` first and this matrix second, so projection * view * model takes an
// object's point to clip space.
Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += At(row, k) * o.At(k, column);
            r.At(row, column) = sum;
        }
    return r;
}

Vec3 Mat4::TransformPoint(Vec3 p) const {
    const float x = At(0, 0) * p.x + At(0, 1) * p.y + At(0, 2) * p.z + At(0, 3);
    const float y = At(1, 0) * p.x + At(1, 1) * p.y + At(1, 2) * p.z + At(1, 3);
    const float z = At(2, 0) * p.x + At(2, 1) * p.y + At(2, 2) * p.z + At(2, 3);
    const float w = At(3, 0) * p.x + At(3, 1) * p.y + At(3, 2) * p.z + At(3, 3);
    // A w of zero has no finite quotient, so the point is returned undivided.
    return w != 0.0f ? Vec3{x / w, y / w, z / w} : Vec3{x, y, z};
}

// The first three columns are the rotated axes stretched by the scale, the fourth is the position.
// With no rotation, scale.x 2 and position.x 5, the point x = 1 lands at 2 + 5 = 7.
Mat4 Mat4::TRS(Vec3 position, Quat rotation, Vec3 scale) {
    const Vec3 x = rotation * Vec3{1, 0, 0} * scale.x;
    const Vec3 y = rotation * Vec3{0, 1, 0} * scale.y;
    const Vec3 z = rotation * Vec3{0, 0, 1} * scale.z;
    Mat4 r;
    r.m = {x.x, x.y, x.z, 0, y.x, y.y, y.z, 0, z.x, z.y, z.z, 0, position.x, position.y, position.z, 1};
    return r;
}

Mat4 Mat4::View(Vec3 cameraPosition, Quat cameraRotation) {
    const Vec3 right = cameraRotation * Vec3{1, 0, 0};
    const Vec3 up = cameraRotation * Vec3{0, 1, 0};
    const Vec3 forward = cameraRotation * Vec3{0, 0, 1};
    Mat4 r;
    // Rows are the camera's axes: the inverse of its rotation, then the inverse translation.
    r.m = {right.x,
           up.x,
           forward.x,
           0,
           right.y,
           up.y,
           forward.y,
           0,
           right.z,
           up.z,
           forward.z,
           0,
           -Vec3::Dot(right, cameraPosition),
           -Vec3::Dot(up, cameraPosition),
           -Vec3::Dot(forward, cameraPosition),
           1};
    return r;
}

// The 1 in the third column copies view depth into w, which makes the later division shrink far
// things. With near 1 and far 3 the depth terms are 2 and -3: depth 1 gives (2 - 3) / 1 = -1,
// depth 3 gives (6 - 3) / 3 = 1. `near` and `far` must differ and `aspect` must not be zero.
Mat4 Mat4::Perspective(float fieldOfViewDegrees, float aspect, float near, float far) {
    const float f = 1.0f / std::tan(fieldOfViewDegrees * kDegToRad * 0.5f);
    Mat4 r;
    r.m = {
        f / aspect, 0, 0, 0, 0, f, 0, 0, 0, 0, (far + near) / (far - near), 1, 0, 0, -2.0f * far * near / (far - near),
        0};
    return r;
}

// Equals the z that Mat4::View gives the point, without building the matrix.
float ViewDepth(Vec3 cameraPosition, Quat cameraRotation, Vec3 point) {
    return Vec3::Dot(point - cameraPosition, cameraRotation * Vec3{0, 0, 1});
}

float TexelsPerPixel(const Vec2 (&pixels)[3], const Vec2 (&texels)[3]) {
    // The two edges from the shared corner, on screen (columns of P) and in the texture (of T);
    // the texture's steps per screen pixel are T × P⁻¹.
    const Vec2 pa = pixels[2] - pixels[1];
    const Vec2 pb = pixels[0] - pixels[1];
    const Vec2 ta = texels[2] - texels[1];
    const Vec2 tb = texels[0] - texels[1];
    const float det = pa.x * pb.y - pb.x * pa.y;
    // Written as a negated comparison so that a NaN determinant also ends here instead of
    // spreading into the result.
    if (!(std::fabs(det) > 1e-12f)) return std::numeric_limits<float>::infinity();
    // P⁻¹ = [pb.y, -pb.x; -pa.y, pa.x] / det: how far along each edge one pixel in x (or y) goes.
    const float ax = pb.y / det, ay = -pb.x / det;
    const float bx = -pa.y / det, by = pa.x / det;
    // A square 100 pixels wide showing 200 texels gives steps of (2, 0) and (0, 2), so the answer
    // is 2.
    const Vec2 perX = ta * ax + tb * bx;
    const Vec2 perY = ta * ay + tb * by;
    return std::max(perX.Magnitude(), perY.Magnitude());
}

bool FacingCorners(const Mat4& viewProjection, Vec2 size, const Mat4& model, Vec2 (&pixels)[3]) {
    const Vec3 corners[3] = {{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}};
    const Mat4 toClip = viewProjection * model;
    float w[3];
    for (int i = 0; i < 3; ++i) {
        const Vec3 c = corners[i];
        const float x = toClip.At(0, 0) * c.x + toClip.At(0, 1) * c.y + toClip.At(0, 2) * c.z + toClip.At(0, 3);
        const float y = toClip.At(1, 0) * c.x + toClip.At(1, 1) * c.y + toClip.At(1, 2) * c.z + toClip.At(1, 3);
        w[i] = toClip.At(3, 0) * c.x + toClip.At(3, 1) * c.y + toClip.At(3, 2) * c.z + toClip.At(3, 3);
        // A corner level with the camera or behind it has no usable projection; the negated test
        // turns NaN away as well.
        if (!(w[i] > 0.0f)) return false;
        // Maps -1..1 to 0..size with y upwards: x / w = 0 in a viewport 800 wide is pixel 400.
        pixels[i] = {(x / w[i] + 1.0f) * 0.5f * size.x, (y / w[i] + 1.0f) * 0.5f * size.y};
    }
    // The tolerance grows with the distance, as float rounding does: at w = 10 the corners may
    // differ by 0.0001.
    const float tolerance = 1e-5f * w[1];
    return std::fabs(w[0] - w[1]) <= tolerance && std::fabs(w[2] - w[1]) <= tolerance;
}

bool ReachesViewport(const Vec2 (&pixels)[3], Vec2 size) {
    // Opposite corners of a parallelogram have equal sums: (0,0), (0,100) and (100,100) give
    // (100,0).
    const Vec2 fourth = pixels[0] + pixels[2] - pixels[1];
    const float left = std::min({pixels[0].x, pixels[1].x, pixels[2].x, fourth.x});
    const float right = std::max({pixels[0].x, pixels[1].x, pixels[2].x, fourth.x});
    const float bottom = std::min({pixels[0].y, pixels[1].y, pixels[2].y, fourth.y});
    const float top = std::max({pixels[0].y, pixels[1].y, pixels[2].y, fourth.y});
    // Compares bounding boxes, edges included, so a slanted quad just outside a viewport corner
    // may still count as reaching it.
    return right >= 0.0f && left <= size.x && top >= 0.0f && bottom <= size.y;
}

}  // namespace engine
