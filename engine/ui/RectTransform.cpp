/*
 * Computes where a UI element sits and where it is drawn. Layout rectangles are resolved by
 * recursing up the parents to the canvas, and nothing is cached, so each call reflects the current
 * anchors and transforms. Drawn points then pass through the pivot transform of the element and of
 * its ancestors, and the corner, bounds and screen queries are built on that mapping.
 */
#include "engine/ui/RectTransform.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/render/DrawLists.hpp"
#include "engine/ui/Canvas.hpp"

namespace engine::ui {

Vec2 RectTransform::AnchoredPosition() const { return transform().LocalPosition().xy(); }

// Keeps the local z, which the layout does not use.
void RectTransform::SetAnchoredPosition(Vec2 position) {
    const Vec3 p = transform().LocalPosition();
    transform().SetLocalPosition({position.x, position.y, p.z});
}

Canvas* RectTransform::GetCanvas() const {
    for (const Transform* t = &transform(); t; t = t->Parent())
        if (auto* canvas = t->object().GetComponent<Canvas>()) return canvas;
    return nullptr;
}

bool RectTransform::IsCanvasRoot() const { return object().GetComponent<Canvas>() != nullptr; }

// Stops below the canvas even if the canvas object has a RectTransform of its own, so the
// recursions that climb through here end at the canvas frame.
const RectTransform* RectTransform::ParentRectTransform() const {
    if (IsCanvasRoot()) return nullptr;
    const Transform* parent = transform().Parent();
    if (!parent || parent->object().GetComponent<Canvas>()) return nullptr;
    return parent->object().GetComponent<RectTransform>();
}

Rect RectTransform::ParentRect() const {
    if (const RectTransform* parent = ParentRectTransform()) return parent->LayoutRect();
    const Transform* parent = transform().Parent();
    if (parent)
        if (const auto* canvas = parent->object().GetComponent<Canvas>()) return canvas->CanvasRect();
    // Also reached when the direct parent has neither a RectTransform nor a Canvas, even if a
    // canvas sits higher up.
    return {};
}

Rect RectTransform::LayoutRect() const {
    if (const auto* canvas = object().GetComponent<Canvas>()) return canvas->CanvasRect();
    return ComputeLayoutRect(ParentRect());
}

Rect RectTransform::ComputeLayoutRect(const Rect& parentRect) const {
    if (const auto* canvas = object().GetComponent<Canvas>()) return canvas->CanvasRect();
    return ComputeRect(parentRect, _anchorMin, _anchorMax, _pivot, AnchoredPosition(), _sizeDelta);
}

PivotTransform RectTransform::ComputePivotTransform(const Rect& rect) const {
    PivotTransform t;
    t.pivotPoint = rect.PointAt(_pivot);
    if (IsCanvasRoot()) return t;
    t.rotationDegrees = transform().LocalRotation().ZDegrees();
    const Vec3 scale = transform().LocalScale();
    t.scale = {scale.x, scale.y};
    return t;
}

// Applies the element's own transform first and then its parent's, because the result of the first
// is a point in the parent's layout frame.
Vec2 RectTransform::LayoutToCanvas(Vec2 layoutPoint) const {
    const Vec2 drawn = TransformAboutPivot(ComputePivotTransform(LayoutRect()), layoutPoint);
    if (const RectTransform* parent = ParentRectTransform()) return parent->LayoutToCanvas(drawn);
    return drawn;
}

// The reverse order of LayoutToCanvas: the outermost ancestor is undone first and this element
// last. A zero scale anywhere on the way ends the chain with nothing.
std::optional<Vec2> RectTransform::CanvasToLayout(Vec2 canvasPoint) const {
    std::optional<Vec2> inParent = canvasPoint;
    if (const RectTransform* parent = ParentRectTransform()) inParent = parent->CanvasToLayout(canvasPoint);
    if (!inParent) return std::nullopt;
    return InverseTransformAboutPivot(ComputePivotTransform(LayoutRect()), *inParent);
}

void RectTransform::GetWorldCorners(Vec2 (&corners)[4]) const {
    const Rect r = LayoutRect();
    corners[0] = LayoutToCanvas(r.min);
    corners[1] = LayoutToCanvas({r.min.x, r.max.y});
    corners[2] = LayoutToCanvas(r.max);
    corners[3] = LayoutToCanvas({r.max.x, r.min.y});
}

Rect RectTransform::CanvasBounds() const {
    Vec2 corners[4];
    GetWorldCorners(corners);
    // Starts from a real corner; starting from a zero rectangle would stretch the bounds to the
    // origin.
    Rect bounds{corners[0], corners[0]};
    // All four corners are needed, since a rotation or a negative scale can make any of them the
    // lowest or the leftmost.
    for (const Vec2& c : corners) {
        bounds.min = {std::min(bounds.min.x, c.x), std::min(bounds.min.y, c.y)};
        bounds.max = {std::max(bounds.max.x, c.x), std::max(bounds.max.y, c.y)};
    }
    return bounds;
}

Rect RectTransform::ScreenRect() const {
    const Canvas* canvas = GetCanvas();
    // Without a canvas, units count as pixels.
    const float scale = canvas ? canvas->Scale() : 1.0f;
    const Rect bounds = CanvasBounds();
    return {bounds.min * scale, bounds.max * scale};
}

void RectTransform::OnCreate() { KeepUntilDestroyed(DrawLists::Of(scene()).SetRect(&object(), this)); }

// The root's own active state is not checked, so a hidden root can still be measured; an inactive
// child is skipped with everything below it.
std::optional<Rect> SubtreeCanvasBounds(const GameObject& root) {
    std::optional<Rect> bounds;
    if (const auto* rect = root.GetComponent<RectTransform>()) bounds = rect->CanvasBounds();
    for (const Transform* child : root.transform().Children()) {
        if (!child->object().ActiveSelf()) continue;
        const std::optional<Rect> inner = SubtreeCanvasBounds(child->object());
        if (!inner) continue;
        // The first rectangle found is taken as it is, so a root without a RectTransform adds no
        // false point to the bounds.
        if (!bounds) {
            bounds = inner;
            continue;
        }
        bounds->min = {std::min(bounds->min.x, inner->min.x), std::min(bounds->min.y, inner->min.y)};
        bounds->max = {std::max(bounds->max.x, inner->max.x), std::max(bounds->max.y, inner->max.y)};
    }
    return bounds;
}

}  // namespace engine::ui
