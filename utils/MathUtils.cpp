/*
 * Computes damped steps, clamps, range tests and small geometry from the arguments alone, with no
 * stored state. The damping functions take their share of the gap from DampFactor and differ in
 * how they blend. Polygon tests and areas split the outline into triangles around vertex 0 and
 * pass each to the public triangle functions, while the 2D line code is built on CrossProduct2D.
 * Where Vec2 and Vec3 need the same steps, a template in the unnamed namespace holds them and the
 * public overloads forward to it.
 */
#include "utils/MathUtils.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/diagnostics/Assert.hpp"
#include "utils/FloatRange.hpp"

namespace rw {

using engine::Quat;
using engine::Vec2;
using engine::Vec3;

namespace {

constexpr float kCornerDistance = 0.00001f;
// Compared with raw cross products, which grow with the segment lengths as well as with the angle
// between them.
constexpr float kParallelTolerance = 0.00001f;
// Two float vectors count as equal when closer than 0.00001.
constexpr float kEqualSqrDistance = 1e-10f;

// With damp 0.5, one step of 0.5 s gives 1 - 0.25^0.5 = 0.5. Two steps of 0.25 s leave 0.707 each,
// together the same 0.5, so the frame rate does not matter. A damp above 1 makes the result
// negative, hence the clamps in the callers.
float DampFactor(float deltaTime, float damp) { return 1.0f - std::pow(damp * damp, deltaTime); }

// Equality within the precision of a float of the larger magnitude.
bool NearlyEqual(float a, float b) {
    // The tolerance grows with the values, about 0.00036 at 360. The fixed floor takes over for
    // magnitudes below about 0.95, where a purely relative limit would shrink to nothing near
    // zero.
    const float scale = std::max(std::fabs(a), std::fabs(b));
    return std::fabs(a - b) < std::max(1e-6f * scale, std::numeric_limits<float>::epsilon() * 8.0f);
}

// Any unit vector at right angles to the unit vector `d`.
Vec3 Perpendicular(Vec3 d) {
    // The helper must not be parallel to `d`, or the cross product would vanish. When |d.x| is 0.9
    // or more, |d.y| is at most about 0.44, so the y axis is far enough away.
    const Vec3 helper = std::fabs(d.x) < 0.9f ? Vec3{1.0f, 0.0f, 0.0f} : Vec3{0.0f, 1.0f, 0.0f};
    return Vec3::Cross(d, helper).Normalized();
}

// Direction turns by the share t of the angle between a and b, length goes linearly; t clamped.
Vec3 Slerp(Vec3 a, Vec3 b, float t) {
    t = engine::Clamp01(t);
    const float lengthA = a.Magnitude();
    const float lengthB = b.Magnitude();
    // A vector this short has no usable direction, and dividing by its length would blow up, so
    // the blend goes in a straight line.
    if (lengthA < 1e-6f || lengthB < 1e-6f) return a + (b - a) * t;

    const Vec3 from = a / lengthA;
    const Vec3 to = b / lengthB;
    // Rounding can push the dot product of two unit vectors just past 1, for which acos gives NaN.
    const float cosine = std::clamp(Vec3::Dot(from, to), -1.0f, 1.0f);
    const float angle = std::acos(cosine);
    const float length = lengthA + (lengthB - lengthA) * t;
    // Nearly equal directions give no reliable rotation axis; only the length still needs
    // blending.
    if (angle < 1e-6f) return from * length;

    const Vec3 cross = Vec3::Cross(from, to);
    // Opposite directions have a zero cross product too, so some perpendicular axis is picked.
    // From (1, 0, 0) to (-1, 0, 0) the axis is (0, 0, 1), and the halfway direction is (0, 1, 0).
    const Vec3 axis = cross.SqrMagnitude() > 1e-12f ? cross.Normalized() : Perpendicular(from);
    // Rodrigues' rotation of `from` about an axis at right angles to it.
    const float turn = angle * t;
    const Vec3 direction = from * std::cos(turn) + Vec3::Cross(axis, from) * std::sin(turn);
    return direction * length;
}

// Seen from a point inside, the three corners span a full turn, as 3 × 120 from the centre of an
// equilateral triangle. On an edge it is 180 plus two angles that add up to 180, so edges count as
// inside. From outside, or off the plane in 3D, the sum is smaller.
template <class V>
bool InTiangleImpl(V point, V a, V b, V c) {
    // Corners are settled first, because the vector from the point to a corner it sits on has no
    // direction to measure an angle with.
    if (V::Distance(point, a) < kCornerDistance || V::Distance(point, b) < kCornerDistance ||
        V::Distance(point, c) < kCornerDistance)
        return true;
    const float sum = V::Angle(a - point, b - point) + V::Angle(b - point, c - point) + V::Angle(c - point, a - point);
    return NearlyEqual(sum, 360.0f);
}

template <class V>
bool InPolygonImpl(V point, std::span<const V> polygon) {
    RW_ASSERT(polygon.size() >= 3, "InPolygon needs at least 3 vertices");
    // Four vertices give the triangles (0, 1, 2) and (0, 2, 3). The fan matches a convex outline;
    // with a dent, a triangle can reach outside it. Writing i + 1 < size keeps an empty span from
    // wrapping the unsigned size.
    for (std::size_t i = 1; i + 1 < polygon.size(); ++i)
        if (MathUtils::InTiangle(point, polygon[0], polygon[i], polygon[i + 1])) return true;
    return false;
}

template <class V>
float PolygonAreaImpl(std::span<const V> vertices) {
    RW_ASSERT(vertices.size() >= 3, "PolygonArea needs at least 3 vertices");
    float area = 0.0f;
    // Each triangle area is positive whatever the winding, so the order of the vertices, clockwise
    // or not, does not change the sign of the sum.
    for (std::size_t i = 1; i + 1 < vertices.size(); ++i)
        area += MathUtils::TriangleArea(vertices[0], vertices[i], vertices[i + 1]);
    return area;
}

template <class V>
V CenterPointImpl(std::span<const V> points) {
    // Guards the division by the number of points below.
    if (points.empty()) return V{};
    V sum{};
    for (const V& p : points) sum += p;
    return sum / static_cast<float>(points.size());
}

template <class V>
V ClosestPointImpl(V point, std::span<const V> points) {
    V closest = point;
    float best = std::numeric_limits<float>::infinity();
    for (const V& p : points) {
        const float d = (p - point).SqrMagnitude();
        // The strict comparison keeps the first of equally near points. Squared distances order
        // the points as true distances do, without a square root.
        if (d < best) {
            best = d;
            closest = p;
        }
    }
    return closest;
}

}  // namespace

// ---- damping ----

Vec2 MathUtils::LerpDamp(Vec2 a, Vec2 b, float deltaTime, float damp) {
    return a + (b - a) * engine::Clamp01(DampFactor(deltaTime, damp));
}

Vec3 MathUtils::LerpDamp(Vec3 a, Vec3 b, float deltaTime, float damp) {
    return a + (b - a) * engine::Clamp01(DampFactor(deltaTime, damp));
}

float MathUtils::LerpDamp(float a, float b, float deltaTime, float damp) {
    return engine::Lerp(a, b, DampFactor(deltaTime, damp));
}

// Blends the four components in a straight line and scales the result back to unit length, so the
// turning speed within a step is not perfectly even as it would be with a spherical blend.
Quat MathUtils::LerpDamp(Quat a, Quat b, float deltaTime, float damp) {
    const float t = engine::Clamp01(DampFactor(deltaTime, damp));
    const float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    const float side = dot < 0.0f ? -1.0f : 1.0f;  // q and −q are the same rotation: take the nearer one
    Quat q{a.x + (side * b.x - a.x) * t, a.y + (side * b.y - a.y) * t, a.z + (side * b.z - a.z) * t,
           a.w + (side * b.w - a.w) * t};
    const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    // Unit inputs do not get here: after the sign choice their blend is at least about 0.7 long.
    // This catches near-zero quaternions before the division.
    if (length < 1e-6f) return b;
    return {q.x / length, q.y / length, q.z / length, q.w / length};
}

// The result is not wrapped. From 350 to 10, fmod gives -340, which becomes 20, so a full step
// returns 370. The difference ends up in (-180, 180], and exactly opposite angles turn upward.
float MathUtils::LerpAngleDamp(float a, float b, float deltaTime, float damp) {
    float delta = std::fmod(b - a, 360.0f);
    if (delta < 0.0f) delta += 360.0f;
    if (delta > 180.0f) delta -= 360.0f;
    return a + delta * engine::Clamp01(DampFactor(deltaTime, damp));
}

Vec3 MathUtils::SlerpDamp(Vec3 a, Vec3 b, float deltaTime, float damp) {
    // The share goes in unclamped, as Slerp clamps it.
    return Slerp(a, b, DampFactor(deltaTime, damp));
}

// The path is an arc around `c`; when `a` and `b` lie at different distances from it, the radius
// changes linearly along the way.
Vec3 MathUtils::SlerpWithCenter(Vec3 a, Vec3 b, Vec3 c, float t) { return c + Slerp(a - c, b - c, t); }

// ---- clamping and avoiding ----

Vec2 MathUtils::Clamp(Vec2 value, Vec2 min, Vec2 max) {
    return {FloatRange(min.x, max.x).Clamp(value.x), FloatRange(min.y, max.y).Clamp(value.y)};
}

// Avoid(3, 2, 6) is 2, since the gaps are 1 and 3. A value equal to an end is already outside and
// stays.
float MathUtils::Avoid(float value, float lower, float upper) {
    if (value <= lower || value >= upper) return value;
    return value - lower <= upper - value ? lower : upper;
}

float MathUtils::AvoidWithPreference(float value, float lower, float upper, bool preferLower) {
    if (value <= lower || value >= upper) return value;
    return preferLower ? lower : upper;
}

Vec2 MathUtils::AvoidRectangle(Vec2 value, Vec2 minEdge, Vec2 maxEdge) {
    const bool inside = value.x > minEdge.x && value.x < maxEdge.x && value.y > minEdge.y && value.y < maxEdge.y;
    if (!inside) return value;
    const float x = Avoid(value.x, minEdge.x, maxEdge.x);
    const float y = Avoid(value.y, minEdge.y, maxEdge.y);
    // Only the axis with the shorter way out moves. In the rectangle (0, 0) to (10, 5), the point
    // (1, 3) is 1 from the left edge and 2 from the top, so it becomes (0, 3).
    if (std::fabs(x - value.x) <= std::fabs(y - value.y)) return {x, value.y};
    return {value.x, y};
}

Vec2 MathUtils::ClosestPointInRectangles(Vec2 point, std::span<const Rectangle> rectangles) {
    Vec2 closest = point;
    float best = std::numeric_limits<float>::infinity();
    for (const Rectangle& r : rectangles) {
        // A point inside a rectangle clamps to itself at distance 0 and so comes back unchanged.
        const Vec2 candidate = Clamp(point, r.minCorner, r.maxCorner);
        const float d = (candidate - point).SqrMagnitude();
        if (d <= best) {
            best = d;
            closest = candidate;
        }
    }
    return closest;
}

Vec2 MathUtils::ClosestPointOutRectangle(Vec2 point, Vec2 minCorner, Vec2 maxCorner) {
    return AvoidRectangle(point, minCorner, maxCorner);
}

// Tests just the two edges the move can enter through, each as a share of the move from 0 to 1,
// and keeps the earlier hit. Moving from (0, 0) to (4, 2) against the rectangle (2, 0) to (6, 5)
// meets the left edge at share 0.5 and y = 1; adding half of move.y gives (2, 2).
Vec2 MathUtils::CollisionWithRectanglePoint(Vec2 point, Vec2 previousPoint, Vec2 minCorner, Vec2 maxCorner) {
    const Vec2 move = point - previousPoint;
    float firstShare = std::numeric_limits<float>::infinity();
    Vec2 result = point;

    // A rightward move meets the left edge, a leftward one the right edge.
    if (move.x != 0.0f) {
        const float edgeX = move.x > 0.0f ? minCorner.x : maxCorner.x;
        const float share = (edgeX - previousPoint.x) / move.x;
        const float y = previousPoint.y + move.y * share;
        // The share must lie within the move and the hit within the edge's ends, because the
        // division alone treats both as endless lines.
        if (share >= 0.0f && share <= 1.0f && y >= minCorner.y && y <= maxCorner.y && share < firstShare) {
            firstShare = share;
            result = {edgeX, y + move.y * 0.5f};
        }
    }
    // An upward move meets the bottom edge, a downward one the top edge.
    if (move.y != 0.0f) {
        const float edgeY = move.y > 0.0f ? minCorner.y : maxCorner.y;
        const float share = (edgeY - previousPoint.y) / move.y;
        const float x = previousPoint.x + move.x * share;
        // With equal shares, at a corner, the strict comparison keeps the result from the vertical
        // edge.
        if (share >= 0.0f && share <= 1.0f && x >= minCorner.x && x <= maxCorner.x && share < firstShare) {
            firstShare = share;
            result = {x + move.x * 0.5f, edgeY};
        }
    }
    return result;
}

// ---- containment and comparison ----

bool MathUtils::InPolygon(Vec2 point, std::span<const Vec2> polygon) { return InPolygonImpl(point, polygon); }
bool MathUtils::InPolygon(Vec3 point, std::span<const Vec3> polygon) { return InPolygonImpl(point, polygon); }

bool MathUtils::InTiangle(Vec2 point, Vec2 a, Vec2 b, Vec2 c) { return InTiangleImpl(point, a, b, c); }
bool MathUtils::InTiangle(Vec3 point, Vec3 a, Vec3 b, Vec3 c) { return InTiangleImpl(point, a, b, c); }

bool MathUtils::InRange(int value, int a, int b) { return a <= value && value <= b; }
bool MathUtils::InRange(float value, float a, float b) { return a <= value && value <= b; }
bool MathUtils::InRange(Vec2 value, Vec2 a, Vec2 b) { return LessThanOrEqual(a, value) && LessThanOrEqual(value, b); }
bool MathUtils::InRange(Vec3 value, Vec3 a, Vec3 b) { return LessThanOrEqual(a, value) && LessThanOrEqual(value, b); }
// The lower test needs all components larger or all equal. For the box (0, 0, 0) to (2, 2, 2), the
// values (0, 0, 0) and (1, 1, 1) are in, but (0, 1, 1) is not.
bool MathUtils::InRange(Vec3Int value, Vec3Int a, Vec3Int b) { return LessThanOrEqual(a, value) && LessThan(value, b); }

bool MathUtils::LessThan(Vec2 a, Vec2 b) { return a.x < b.x && a.y < b.y; }
bool MathUtils::LessThan(Vec3 a, Vec3 b) { return a.x < b.x && a.y < b.y && a.z < b.z; }
bool MathUtils::LessThan(Vec2Int a, Vec2Int b) { return a.x < b.x && a.y < b.y; }
bool MathUtils::LessThan(Vec3Int a, Vec3Int b) { return a.x < b.x && a.y < b.y && a.z < b.z; }

bool MathUtils::LessThanOrEqual(Vec2 a, Vec2 b) { return LessThan(a, b) || (a - b).SqrMagnitude() < kEqualSqrDistance; }
bool MathUtils::LessThanOrEqual(Vec3 a, Vec3 b) { return LessThan(a, b) || (a - b).SqrMagnitude() < kEqualSqrDistance; }
bool MathUtils::LessThanOrEqual(Vec2Int a, Vec2Int b) { return LessThan(a, b) || a == b; }
bool MathUtils::LessThanOrEqual(Vec3Int a, Vec3Int b) { return LessThan(a, b) || a == b; }

// The limit is inclusive, so a tolerance of 0 accepts exactly equal values.
bool MathUtils::Approximately(float a, float b, float tolerance) { return std::fabs(a - b) <= tolerance; }
bool MathUtils::Approximately(Vec2 a, Vec2 b, float tolerance) {
    return Approximately(a.x, b.x, tolerance) && Approximately(a.y, b.y, tolerance);
}

// ---- measures and points ----

float MathUtils::PolygonArea(std::span<const Vec2> vertices) { return PolygonAreaImpl(vertices); }
float MathUtils::PolygonArea(std::span<const Vec3> vertices) { return PolygonAreaImpl(vertices); }

// The cross product is the signed area of the parallelogram on two sides. For (0, 0), (4, 0), (0,
// 3) it is 12, so the area is 6; fabs drops the winding.
float MathUtils::TriangleArea(Vec2 a, Vec2 b, Vec2 c) { return std::fabs(CrossProduct2D(a - b, a - c)) * 0.5f; }
float MathUtils::TriangleArea(Vec3 a, Vec3 b, Vec3 c) { return Vec3::Cross(a - b, a - c).Magnitude() * 0.5f; }

// Squared distance: compare it with a squared radius.
float MathUtils::SqwDistance(Vec2 a, Vec2 b) { return (a - b).SqrMagnitude(); }
float MathUtils::SqwDistance(Vec3 a, Vec3 b) { return (a - b).SqrMagnitude(); }

// The distance is not limited to the segment: a large one goes past `b`, a negative one behind
// `a`.
Vec2 MathUtils::GetPointOnDistance(Vec2 a, Vec2 b, float distance) { return a + (b - a).Normalized() * distance; }
Vec3 MathUtils::GetPointOnDistance(Vec3 a, Vec3 b, float distance) { return a + (b - a).Normalized() * distance; }

Vec2 MathUtils::CenterPoint(std::span<const Vec2> points) { return CenterPointImpl(points); }
Vec3 MathUtils::CenterPoint(std::span<const Vec3> points) { return CenterPointImpl(points); }

Vec2 MathUtils::ClosestPoint(Vec2 point, std::span<const Vec2> points) { return ClosestPointImpl(point, points); }
Vec3 MathUtils::ClosestPoint(Vec3 point, std::span<const Vec3> points) { return ClosestPointImpl(point, points); }
Vec2 MathUtils::ClosestPointToGiven(std::span<const Vec2> points, Vec2 givenPoint) {
    return ClosestPointImpl(givenPoint, points);
}
Vec3 MathUtils::ClosestPointToGiven(std::span<const Vec3> points, Vec3 givenPoint) {
    return ClosestPointImpl(givenPoint, points);
}

Vec2 MathUtils::Mult(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
Vec3 MathUtils::Mult(Vec3 a, Vec3 b) { return Vec3::Scale(a, b); }

float MathUtils::CrossProduct2D(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

// ---- lines ----

std::optional<Vec2> MathUtils::Intersect(Vec2 line1V1, Vec2 line1V2, Vec2 line2V1, Vec2 line2V2) {
    const Vec2 d1 = line1V1 - line1V2;
    const Vec2 d2 = line2V1 - line2V2;
    const float determinant = CrossProduct2D(d1, d2);
    // Also covers a line given by two equal points, whose difference is zero.
    if (determinant == 0.0f) return std::nullopt;
    const float c1 = CrossProduct2D(line1V1, line1V2);
    const float c2 = CrossProduct2D(line2V1, line2V2);
    // The lines (0, 0)-(2, 2) and (0, 2)-(2, 0) give determinant -8, c1 = 0 and c2 = -4, so the
    // crossing is (1, 1).
    return Vec2{(c1 * d2.x - d1.x * c2) / determinant, (c1 * d2.y - d1.y * c2) / determinant};
}

bool MathUtils::IntersectLineSegments2D(Vec2 p1start, Vec2 p1end, Vec2 p2start, Vec2 p2end, Vec2& intersection) {
    // Cleared first, so every exit with false leaves (0, 0).
    intersection = {};
    const Vec2 r = p1end - p1start;
    const Vec2 s = p2end - p2start;
    const Vec2 gap = p2start - p1start;
    const float denominator = CrossProduct2D(r, s);

    if (std::fabs(denominator) < kParallelTolerance) {
        // Both products are needed: a segment shrunk to a point makes its own product zero, and
        // then the other one decides.
        if (std::fabs(CrossProduct2D(gap, r)) >= kParallelTolerance ||
            std::fabs(CrossProduct2D(gap, s)) >= kParallelTolerance)
            return false;  // parallel, on different lines
        // Collinear: measure both segments along the longer one and take the middle of the overlap.
        const bool alongFirst = r.SqrMagnitude() >= s.SqrMagnitude();
        const Vec2 origin = alongFirst ? p1start : p2start;
        // Taking the longer segment means its length is zero only if both are, so the division in
        // `along` is covered by the check below.
        const Vec2 axis = alongFirst ? r : s;
        const float axisLength = axis.SqrMagnitude();
        if (axisLength == 0.0f) {  // both segments are points
            if ((p1start - p2start).SqrMagnitude() >= kParallelTolerance * kParallelTolerance) return false;
            intersection = p1start;
            return true;
        }
        auto along = [&](Vec2 p) { return Vec2::Dot(p - origin, axis) / axisLength; };
        const float a0 = along(p1start), a1 = along(p1end), b0 = along(p2start), b1 = along(p2end);
        // For (0, 0)-(4, 0) and (3, 0)-(6, 0) the shares are 0, 1, 0.75 and 1.5. The overlap runs
        // from 0.75 to 1, and its middle 0.875 gives (3.5, 0). The inner min and max accept
        // segments running in opposite directions.
        const float from = std::max(std::min(a0, a1), std::min(b0, b1));
        const float to = std::min(std::max(a0, a1), std::max(b0, b1));
        if (from > to) return false;
        intersection = origin + axis * ((from + to) * 0.5f);
        return true;
    }

    // Solves p1start + r·t = p2start + s·u. For (0, 0)-(4, 4) and (0, 4)-(4, 0), both numerators
    // are -16 and the denominator is -32, so t and u are 0.5 and the crossing is (2, 2).
    const float t = CrossProduct2D(gap, s) / denominator;
    const float u = CrossProduct2D(gap, r) / denominator;
    // Shares of exactly 0 and 1 pass, so segments that merely touch at an end do cross.
    if (t < 0.0f || t > 1.0f || u < 0.0f || u > 1.0f) return false;
    intersection = p1start + r * t;
    return true;
}

}  // namespace rw
