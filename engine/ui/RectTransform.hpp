// The rectangle of a UI element, laid out inside its parent's rectangle by anchors, a pivot and a
// size delta (see RectMath). Its anchored position IS the object's Transform local position (x, y),
// so transform tweens (MoveBy, ScaleTo) move UI elements exactly as they move scene objects; the
// Transform's rotation about z and its x, y scale turn and scale the element about its pivot, and
// with it every child.
//
// Two frames matter:
//   layout rectangle  where the element sits before its own and its parents' rotation and scale,
//                     in canvas units (y up, origin at the canvas's bottom-left corner);
//   canvas point      where a point is drawn, after every rotation and scale up to the canvas.
// The parent rectangle is the parent's RectTransform, or the canvas rectangle when the parent (or
// this object itself) is the Canvas. An element that is under no canvas lays out in an empty
// rectangle at the origin.
#pragma once

#include <optional>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Settings.hpp"
#include "engine/ui/RectMath.hpp"

namespace engine::ui {

class Canvas;

class RectTransform : public Component {
public:
    /// Anchors and pivot are fractions of the parent rectangle / of this rectangle, (0, 0) = bottom-left.
    Vec2 AnchorMin() const { return _anchorMin; }
    void SetAnchorMin(Vec2 anchor) { _anchorMin = anchor; }
    Vec2 AnchorMax() const { return _anchorMax; }
    void SetAnchorMax(Vec2 anchor) { _anchorMax = anchor; }
    Vec2 Pivot() const { return _pivot; }
    void SetPivot(Vec2 pivot) { _pivot = pivot; }
    /// Size minus the size of the anchor rectangle, canvas units.
    Vec2 SizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(Vec2 delta) { _sizeDelta = delta; }
    /// The pivot's offset from its anchor point, canvas units: the Transform's local x and y.
    Vec2 AnchoredPosition() const;
    void SetAnchoredPosition(Vec2 position);

    /// The canvas this element belongs to (nearest ancestor or itself), or null.
    Canvas* GetCanvas() const;
    /// The rectangle this element lays out in (see the header comment).
    Rect ParentRect() const;
    /// This element's layout rectangle.
    Rect LayoutRect() const;
    /// The layout rectangle inside a given parent rectangle (for walks that go top-down).
    Rect ComputeLayoutRect(const Rect& parentRect) const;
    /// The element's own rotation and scale about its pivot, for its layout rectangle `rect`.
    /// A canvas root neither turns nor scales.
    PivotTransform ComputePivotTransform(const Rect& rect) const;

    /// A point of the layout frame to where it is drawn on the canvas, and back (nothing when the
    /// element or a parent is scaled to zero).
    Vec2 LayoutToCanvas(Vec2 layoutPoint) const;
    std::optional<Vec2> CanvasToLayout(Vec2 canvasPoint) const;
    /// The drawn corners in canvas units: bottom-left, top-left, top-right, bottom-right.
    void GetWorldCorners(Vec2 (&corners)[4]) const;
    /// The bounds of the drawn corners in canvas units.
    Rect CanvasBounds() const;
    /// The bounds of the drawn corners in screen pixels (origin bottom-left, y up).
    Rect ScreenRect() const;

    static void DescribeSettings(Schema<RectTransform>& s) {
        s.Optional("anchorMin", &RectTransform::_anchorMin);
        s.Optional("anchorMax", &RectTransform::_anchorMax);
        s.Optional("pivot", &RectTransform::_pivot);
        s.Optional("sizeDelta", &RectTransform::_sizeDelta);
    }

protected:
    // the UI pass lays its object out from its creation on, enabled or not
    void OnCreate() override;

private:
    /// The parent's RectTransform, or null when the parent frame is the canvas or nothing.
    const RectTransform* ParentRectTransform() const;
    bool IsCanvasRoot() const;

    Vec2 _anchorMin{0.5f, 0.5f};
    Vec2 _anchorMax{0.5f, 0.5f};
    Vec2 _pivot{0.5f, 0.5f};
    Vec2 _sizeDelta{100.0f, 100.0f};
};

/// The canvas bounds of `root`'s drawn rectangle and those of its active descendants (nothing when
/// none of them has a RectTransform): how far an element with its texts and badges reaches.
std::optional<Rect> SubtreeCanvasBounds(const GameObject& root);

}  // namespace engine::ui
