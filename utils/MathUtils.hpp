// Maths helpers: frame-rate independent damping, clamping, range tests and small 2D/3D geometry.
// All single precision. Angles are in degrees.
//
// Damping: k = 1 − (damp²)^deltaTime is the share of the gap closed in one step of `deltaTime` seconds,
// so after any number of steps adding up to T seconds the share (damp²)^T remains: `damp` is the share
// left after half a second. damp 0 jumps to the target, damp 1 never moves; deltaTime 0 never moves.
#pragma once

#include <optional>
#include <span>
#include <utility>

#include "engine/core/Math.hpp"
#include "utils/IntVectors.hpp"

namespace rw {

class MathUtils {
public:
    MathUtils() = delete;

    /// 2π in single precision.
    static constexpr float _2PI = 6.2831855f;
    /// Kept for completeness of the library; nothing reads it.
    static inline const engine::Vec2 EPSILON{0.00001f, 0.00001f};

    /// An axis-aligned rectangle by its lower-left and upper-right corners.
    struct Rectangle {
        engine::Vec2 minCorner;
        engine::Vec2 maxCorner;
    };

    // ---- damping ----
    /// a + (b − a)·k with k clamped to [0, 1].
    static engine::Vec2 LerpDamp(engine::Vec2 a, engine::Vec2 b, float deltaTime, float damp);
    static engine::Vec3 LerpDamp(engine::Vec3 a, engine::Vec3 b, float deltaTime, float damp);
    static float LerpDamp(float a, float b, float deltaTime, float damp);
    /// Normalised quaternion interpolation the short way round, k clamped to [0, 1].
    static engine::Quat LerpDamp(engine::Quat a, engine::Quat b, float deltaTime, float damp);
    /// Angles in degrees, the short way round (350 → 10 passes through 0).
    static float LerpAngleDamp(float a, float b, float deltaTime, float damp);
    /// Turns the direction of `a` toward that of `b` by the share k of the angle between them while the
    /// length goes linearly from |a| to |b|; k clamped to [0, 1].
    static engine::Vec3 SlerpDamp(engine::Vec3 a, engine::Vec3 b, float deltaTime, float damp);
    /// c + the spherical interpolation of (a − c) and (b − c) by `t` (clamped to [0, 1]).
    static engine::Vec3 SlerpWithCenter(engine::Vec3 a, engine::Vec3 b, engine::Vec3 c, float t);

    // ---- clamping and avoiding ----
    /// Each component by FloatRange::Clamp: below min gives min, otherwise above max gives max.
    static engine::Vec2 Clamp(engine::Vec2 value, engine::Vec2 min, engine::Vec2 max);
    /// Inside the open interval (lower, upper): the nearer end, lower on a tie; otherwise `value`.
    static float Avoid(float value, float lower, float upper);
    /// Inside the open interval (lower, upper): lower if `preferLower`, else upper; otherwise `value`.
    static float AvoidWithPreference(float value, float lower, float upper, bool preferLower);
    /// A point strictly inside the rectangle moves to its nearest edge (x on a tie); others stay.
    static engine::Vec2 AvoidRectangle(engine::Vec2 value, engine::Vec2 minEdge, engine::Vec2 maxEdge);
    /// The point clamped into each rectangle; the nearest result wins, a later rectangle on a tie.
    /// The point itself when there are no rectangles.
    static engine::Vec2 ClosestPointInRectangles(engine::Vec2 point, std::span<const Rectangle> rectangles);
    /// AvoidRectangle for a point inside the rectangle, otherwise the point.
    static engine::Vec2 ClosestPointOutRectangle(engine::Vec2 point, engine::Vec2 minCorner, engine::Vec2 maxCorner);
    /// Where the move previousPoint → point first crosses a rectangle edge facing the move, slid along
    /// that edge by half the move's share along it; the point itself when the move crosses none.
    static engine::Vec2 CollisionWithRectanglePoint(engine::Vec2 point, engine::Vec2 previousPoint,
                                                    engine::Vec2 minCorner, engine::Vec2 maxCorner);

    // ---- containment and comparison ----
    /// True when the point lies in one of the fan triangles (vertex 0, i, i + 1).
    /// Takes at least 3 vertices.
    static bool InPolygon(engine::Vec2 point, std::span<const engine::Vec2> polygon);
    static bool InPolygon(engine::Vec3 point, std::span<const engine::Vec3> polygon);
    /// True when the point is within 0.00001 of a corner, or the angles a–point–b, b–point–c and
    /// c–point–a add up to 360 degrees (within the float tolerance of that sum).
    static bool InTiangle(engine::Vec2 point, engine::Vec2 a, engine::Vec2 b, engine::Vec2 c);
    static bool InTiangle(engine::Vec3 point, engine::Vec3 a, engine::Vec3 b, engine::Vec3 c);
    /// a <= value <= b.
    static bool InRange(int value, int a, int b);
    static bool InRange(float value, float a, float b);
    /// LessThanOrEqual(a, value) and LessThanOrEqual(value, b).
    static bool InRange(engine::Vec2 value, engine::Vec2 a, engine::Vec2 b);
    static bool InRange(engine::Vec3 value, engine::Vec3 a, engine::Vec3 b);
    /// LessThanOrEqual(a, value) and LessThan(value, b): a half-open grid box.
    static bool InRange(Vec3Int value, Vec3Int a, Vec3Int b);
    /// Every component strictly smaller.
    static bool LessThan(engine::Vec2 a, engine::Vec2 b);
    static bool LessThan(engine::Vec3 a, engine::Vec3 b);
    static bool LessThan(Vec2Int a, Vec2Int b);
    static bool LessThan(Vec3Int a, Vec3Int b);
    /// LessThan, or the two vectors equal (float vectors: closer than 0.00001). Not component-wise:
    /// (0, 1) is not LessThanOrEqual (0, 2).
    static bool LessThanOrEqual(engine::Vec2 a, engine::Vec2 b);
    static bool LessThanOrEqual(engine::Vec3 a, engine::Vec3 b);
    static bool LessThanOrEqual(Vec2Int a, Vec2Int b);
    static bool LessThanOrEqual(Vec3Int a, Vec3Int b);
    /// |a − b| <= tolerance (per component for vectors).
    static bool Approximately(float a, float b, float tolerance);
    static bool Approximately(engine::Vec2 a, engine::Vec2 b, float tolerance);

    // ---- measures and points ----
    /// Sum of the fan triangle areas (exact for convex polygons).
    /// Takes at least 3 vertices.
    static float PolygonArea(std::span<const engine::Vec2> vertices);
    static float PolygonArea(std::span<const engine::Vec3> vertices);
    /// Half the length of the cross product of (a − b) and (a − c).
    static float TriangleArea(engine::Vec2 a, engine::Vec2 b, engine::Vec2 c);
    static float TriangleArea(engine::Vec3 a, engine::Vec3 b, engine::Vec3 c);
    static float SqwDistance(engine::Vec2 a, engine::Vec2 b);
    static float SqwDistance(engine::Vec3 a, engine::Vec3 b);
    /// a + normalised(b − a)·distance; `a` when a and b coincide.
    static engine::Vec2 GetPointOnDistance(engine::Vec2 a, engine::Vec2 b, float distance);
    static engine::Vec3 GetPointOnDistance(engine::Vec3 a, engine::Vec3 b, float distance);
    /// Arithmetic mean; (0, 0) for no points.
    static engine::Vec2 CenterPoint(std::span<const engine::Vec2> points);
    static engine::Vec3 CenterPoint(std::span<const engine::Vec3> points);
    /// The nearest of `points` (the first on a tie); `point` itself when the list is empty.
    static engine::Vec2 ClosestPoint(engine::Vec2 point, std::span<const engine::Vec2> points);
    static engine::Vec3 ClosestPoint(engine::Vec3 point, std::span<const engine::Vec3> points);
    /// The same with the arguments the other way round.
    static engine::Vec2 ClosestPointToGiven(std::span<const engine::Vec2> points, engine::Vec2 givenPoint);
    static engine::Vec3 ClosestPointToGiven(std::span<const engine::Vec3> points, engine::Vec3 givenPoint);
    /// Component-wise product.
    static engine::Vec2 Mult(engine::Vec2 a, engine::Vec2 b);
    static engine::Vec3 Mult(engine::Vec3 a, engine::Vec3 b);
    /// a.x·b.y − a.y·b.x: positive when b lies counter-clockwise of a.
    static float CrossProduct2D(engine::Vec2 a, engine::Vec2 b);

    // ---- lines ----
    /// The crossing point of the two infinite lines; nothing when they are exactly parallel.
    static std::optional<engine::Vec2> Intersect(engine::Vec2 line1V1, engine::Vec2 line1V2, engine::Vec2 line2V1,
                                                 engine::Vec2 line2V2);
    /// Crossing of two segments, lines closer to parallel than 0.00001 counting as parallel. Collinear
    /// overlapping segments give the middle of the overlap. No crossing: false and (0, 0).
    static bool IntersectLineSegments2D(engine::Vec2 p1start, engine::Vec2 p1end, engine::Vec2 p2start,
                                        engine::Vec2 p2end, engine::Vec2& intersection);

    template <class T>
    static void Swap(T& a, T& b) {
        using std::swap;
        swap(a, b);
    }
};

}  // namespace rw
