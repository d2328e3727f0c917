// What a pointer handler learns about one pointer event.
#pragma once

#include "engine/core/Math.hpp"

namespace engine::ui {

class Canvas;

struct PointerEventData {
    /// Where the pointer is now, screen pixels (origin bottom-left, y up).
    Vec2 screenPosition;
    /// The same point in units of `canvas`.
    Vec2 canvasPosition;
    /// Where the press began, screen pixels.
    Vec2 pressScreenPosition;
    /// The canvas of the element that was pressed (null when the press hit no canvas).
    Canvas* canvas = nullptr;
};

}  // namespace engine::ui
