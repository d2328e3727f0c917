/*
 * Converts between screen pixels and canvas units. Screen size and insets are static and shared,
 * while each canvas derives its own scale from them and its reference resolution, so nothing is
 * cached and a resize takes effect at the next call.
 */
#include "engine/ui/Canvas.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/render/DrawLists.hpp"

namespace engine::ui {

Vec2 Canvas::ScreenSize() const {
    return _screenSize.x > 0.0f && _screenSize.y > 0.0f ? _screenSize : _referenceResolution;
}

float Canvas::Scale() const { return CanvasScale(ScreenSize(), _referenceResolution, _matchWidthOrHeight); }

Vec2 Canvas::Size() const { return ScreenSize() / Scale(); }

void Canvas::SetScreenSize(Vec2 pixels) {
    if (pixels.x > 0.0f && pixels.y > 0.0f) _screenSize = pixels;
}

void Canvas::ResetScreenSize() {
    _screenSize = {};
    _safeInsets = {};
    _windowSize = {};
}

void Canvas::SetSafeInsets(const ScreenInsets& pixels) {
    // The finite test also stops infinity, which would pass the comparison with zero.
    const auto clean = [](float v) { return std::isfinite(v) && v > 0.0f ? v : 0.0f; };
    _safeInsets = {clean(pixels.left), clean(pixels.bottom), clean(pixels.right), clean(pixels.top)};
}

// Insets that meet in the middle leave an empty rectangle there rather than a turned-over one.
Rect Canvas::SafeRect() const {
    const float scale = Scale();
    const Vec2 size = Size();
    // Each minimum stops at the middle and each maximum at the minimum: at width 1000 and scale 1,
    // insets of 600 on both sides give 500 to 500.
    const Vec2 min{std::min(_safeInsets.left / scale, size.x / 2), std::min(_safeInsets.bottom / scale, size.y / 2)};
    const Vec2 max{std::max(size.x - _safeInsets.right / scale, min.x),
                   std::max(size.y - _safeInsets.top / scale, min.y)};
    return {min, max};
}

void Canvas::OnCreate() { KeepUntilDestroyed(DrawLists::Of(scene()).SetCanvas(&object(), this)); }

void Canvas::OnEnable() { KeepWhileEnabled(DrawLists::Of(scene()).canvases.Add(this)); }

}  // namespace engine::ui
