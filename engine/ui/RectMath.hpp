// Anchor arithmetic of rectangle transforms, canvas scaling and pivot transforms for hit tests.
// All rectangles are in canvas units with y up and the origin at the canvas's bottom-left corner.
// Anchors and pivots are fractions of a rectangle: (0, 0) its bottom-left, (1, 1) its top-right.
#pragma once

#include <optional>

#include "engine/core/Math.hpp"

namespace engine::ui {

struct Rect {
    Vec2 min;
    Vec2 max;

    constexpr bool operator==(const Rect&) const = default;
    constexpr Vec2 Size() const { return max - min; }
    constexpr Vec2 Center() const { return (min + max) * 0.5f; }
    /// The point at fractions `normalized` of the rectangle (a pivot or an anchor).
    constexpr Vec2 PointAt(Vec2 normalized) const {
        return {min.x + (max.x - min.x) * normalized.x, min.y + (max.y - min.y) * normalized.y};
    }
    /// Edges count as inside.
    constexpr bool Contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

/// The reference rectangle the anchors span inside `parent`: a point when anchorMin == anchorMax.
Rect AnchorRect(const Rect& parent, Vec2 anchorMin, Vec2 anchorMax);

/// An element's rectangle: its size is the anchor rectangle's size plus `sizeDelta`, and its pivot
/// sits at the anchor rectangle's point at `pivot` moved by `anchoredPosition`.
Rect ComputeRect(const Rect& parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 anchoredPosition, Vec2 sizeDelta);

/// The `sizeDelta` that gives an element the size `size` under the given anchors ("set size";
/// the pivot stays where it is because the anchored position does not change).
Vec2 SizeDeltaForSize(const Rect& parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 size);

struct AnchoredPlacement {
    Vec2 anchoredPosition;
    Vec2 sizeDelta;
};

/// The anchored position and size delta that make ComputeRect return `target`.
AnchoredPlacement PlacementForRect(const Rect& parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, const Rect& target);

/// Canvas units to pixels for a canvas laid out at `referenceResolution` shown on `screenSize`:
/// `matchWidthOrHeight` 0 follows the width ratio, 1 the height ratio, values between blend the two
/// logarithmically (clamped to 0..1). Sizes that are not positive give 1.
float CanvasScale(Vec2 screenSize, Vec2 referenceResolution, float matchWidthOrHeight);

/// The canvas size in canvas units: the screen size divided by CanvasScale.
Vec2 CanvasSize(Vec2 screenSize, Vec2 referenceResolution, float matchWidthOrHeight);

/// Rotation (degrees, counter-clockwise) and scale of an element about its pivot point.
struct PivotTransform {
    Vec2 pivotPoint;  ///< canvas position of the pivot
    float rotationDegrees = 0.0f;
    Vec2 scale{1.0f, 1.0f};
};

/// Maps a point of the element's unrotated, unscaled rectangle to where it is drawn.
Vec2 TransformAboutPivot(const PivotTransform& transform, Vec2 point);

/// Maps a drawn point back into the element's unrotated, unscaled rectangle; nothing when a scale
/// component is zero (a collapsed element covers no area).
std::optional<Vec2> InverseTransformAboutPivot(const PivotTransform& transform, Vec2 point);

/// Whether `point` lands on `rect` drawn through `transform`. Collapsed elements are never hit.
bool HitTest(const Rect& rect, const PivotTransform& transform, Vec2 point);

}  // namespace engine::ui
