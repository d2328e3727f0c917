/*
 * Pure functions that place rectangles by anchors, derive a canvas's scale, and map points through
 * an element's rotation and scale. Placement has a forward form and inverses that solve for its
 * inputs; the pivot mapping likewise has a forward form and an inverse, on which the hit test is
 * built.
 */
#include "engine/ui/RectMath.hpp"

#include <cmath>

namespace engine::ui {

namespace {

Vec2 Multiply(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }

Vec2 Rotate(Vec2 v, float degrees) {
    const float radians = degrees * kDegToRad;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

}  // namespace

Rect AnchorRect(const Rect& parent, Vec2 anchorMin, Vec2 anchorMax) {
    return {parent.PointAt(anchorMin), parent.PointAt(anchorMax)};
}

// In a parent from (0, 0) to (200, 100), with both anchors at (0.5, 0.5), pivot (0, 0), position
// (10, 0) and size delta (40, 20), the pivot lands on (110, 50) and the result spans (110, 50) to
// (150, 70).
Rect ComputeRect(const Rect& parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 anchoredPosition,
                 Vec2 sizeDelta) {
    const Rect anchors = AnchorRect(parent, anchorMin, anchorMax);
    const Vec2 size = anchors.Size() + sizeDelta;
    const Vec2 pivotPoint = anchors.PointAt(pivot) + anchoredPosition;
    const Vec2 min = pivotPoint - Multiply(size, pivot);
    return {min, min + size};
}

Vec2 SizeDeltaForSize(const Rect& parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 size) {
    return size - AnchorRect(parent, anchorMin, anchorMax).Size();
}

AnchoredPlacement PlacementForRect(const Rect& parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, const Rect& target) {
    const Rect anchors = AnchorRect(parent, anchorMin, anchorMax);
    return {target.PointAt(pivot) - anchors.PointAt(pivot), target.Size() - anchors.Size()};
}

float CanvasScale(Vec2 screenSize, Vec2 referenceResolution, float matchWidthOrHeight) {
    // Keeps zero and negative sizes away from the divisions and logarithms below.
    if (screenSize.x <= 0.0f || screenSize.y <= 0.0f || referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f)
        return 1.0f;
    const float match = Clamp01(matchWidthOrHeight);
    const float logWidth = std::log2(screenSize.x / referenceResolution.x);
    const float logHeight = std::log2(screenSize.y / referenceResolution.y);
    // Blending logarithms gives a geometric mean: ratios 4 and 1 at match 0.5 give 2, not 2.5.
    return std::exp2(LerpUnclamped(logWidth, logHeight, match));
}

Vec2 CanvasSize(Vec2 screenSize, Vec2 referenceResolution, float matchWidthOrHeight) {
    return screenSize / CanvasScale(screenSize, referenceResolution, matchWidthOrHeight);
}

// Scales along the element's own axes first and rotates second; the inverse must undo these in the
// opposite order.
Vec2 TransformAboutPivot(const PivotTransform& transform, Vec2 point) {
    const Vec2 local = Multiply(point - transform.pivotPoint, transform.scale);
    return transform.pivotPoint + Rotate(local, transform.rotationDegrees);
}

std::optional<Vec2> InverseTransformAboutPivot(const PivotTransform& transform, Vec2 point) {
    if (transform.scale.x == 0.0f || transform.scale.y == 0.0f) return std::nullopt;
    const Vec2 unrotated = Rotate(point - transform.pivotPoint, -transform.rotationDegrees);
    return transform.pivotPoint + Vec2{unrotated.x / transform.scale.x, unrotated.y / transform.scale.y};
}

bool HitTest(const Rect& rect, const PivotTransform& transform, Vec2 point) {
    const std::optional<Vec2> local = InverseTransformAboutPivot(transform, point);
    return local.has_value() && rect.Contains(*local);
}

}  // namespace engine::ui
