/*
 * Converts between screen pixels and canvas units from one process-wide screen size, and tells the
 * scene's draw lists where canvases stand. The tie to the object lasts from creation to
 * destruction, the place in the canvas list only while enabled. A disabled canvas therefore stays
 * recorded for its object.
 */
#include "engine/ui/Canvas.hpp"

#include "engine/GameObject.hpp"
#include "engine/Scene.hpp"
#include "engine/render/DrawLists.hpp"

namespace engine::ui {

Vec2 Canvas::ScreenSize() const {
    return _screenSize.x > 0.0f && _screenSize.y > 0.0f ? _screenSize : _referenceResolution;
}

float Canvas::Scale() const { return CanvasScale(ScreenSize(), _referenceResolution, _matchWidthOrHeight); }

// At scale 0.5 a 540 by 960 screen is 1080 by 1920 units.
Vec2 Canvas::Size() const { return ScreenSize() / Scale(); }

void Canvas::SetScreenSize(Vec2 pixels) {
    if (pixels.x > 0.0f && pixels.y > 0.0f) _screenSize = pixels;
}

void Canvas::ResetScreenSize() { _screenSize = {}; }

void Canvas::OnCreate() { scene().Drawing().SetCanvas(&object(), this); }

void Canvas::OnEnable() { scene().Drawing().canvases.Add(this); }

void Canvas::OnDisable() { scene().Drawing().canvases.Remove(this); }

void Canvas::OnDestroy() { scene().Drawing().SetCanvas(&object(), nullptr); }

}  // namespace engine::ui
