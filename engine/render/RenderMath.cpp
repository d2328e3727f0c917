#include "engine/render/RenderMath.hpp"

#include <cmath>

namespace engine {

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
    return w != 0.0f ? Vec3{x / w, y / w, z / w} : Vec3{x, y, z};
}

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
    r.m = {right.x, up.x, forward.x, 0, right.y, up.y, forward.y, 0, right.z, up.z, forward.z, 0,
           -Vec3::Dot(right, cameraPosition), -Vec3::Dot(up, cameraPosition), -Vec3::Dot(forward, cameraPosition), 1};
    return r;
}

Mat4 Mat4::Perspective(float fieldOfViewDegrees, float aspect, float near, float far) {
    const float f = 1.0f / std::tan(fieldOfViewDegrees * kDegToRad * 0.5f);
    Mat4 r;
    r.m = {f / aspect, 0, 0, 0, 0, f, 0, 0, 0, 0, (far + near) / (far - near), 1, 0, 0, -2.0f * far * near / (far - near), 0};
    return r;
}

float ViewDepth(Vec3 cameraPosition, Quat cameraRotation, Vec3 point) {
    return Vec3::Dot(point - cameraPosition, cameraRotation * Vec3{0, 0, 1});
}

}  // namespace engine
