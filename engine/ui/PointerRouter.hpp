// Routes the one pointer of the game (a finger, or the mouse) to the UI of the active scene.
//
// A static service rather than one router per canvas: there is one pointer and one screen, and the
// window and the joystick ask one place. It holds nothing but weak references between events, so
// scene reloads and destroyed elements never leave it dangling.
//
// Hit testing: canvases by SortOrder, highest first (equal orders: the later created one first);
// inside a canvas the topmost element whose Graphic is a raycast target and contains the point.
// Later siblings and deeper children draw on top; inactive objects and everything below them take
// no hits, and neither do objects without a RectTransform (other than the canvas itself) nor their
// children. An element scaled to zero covers nothing.
//
// Handling: the element that handles a hit is the nearest object, from the hit one up to its
// canvas, that carries a pointer receiver (PointerClickReceiver, PointerPressReceiver: buttons,
// toggles, sliders, input fields, switches), so a button's label or icon presses the button.
// A click is a release on the same handling element that got the press; a press that starts on one
// element and ends on another clicks nothing. Moves while pressed are drags of the pressed element.
//
// Screen coordinates are pixels with the origin at the bottom-left and y up (the window flips
// its y-down events).
#pragma once

#include "engine/core/Math.hpp"

namespace engine {
class GameObject;
}

namespace engine::ui {

class Canvas;

class PointerRouter {
public:
    PointerRouter() = delete;

    struct Hit {
        GameObject* object = nullptr;  ///< the topmost raycast target, null when the point misses the UI
        Canvas* canvas = nullptr;      ///< its canvas
        Vec2 canvasPosition;           ///< the point in that canvas's units
    };

    /// A new press (a press still held is cancelled first, without a click).
    static void PointerDown(Vec2 screenPosition);
    static void PointerMove(Vec2 screenPosition);
    static void PointerUp(Vec2 screenPosition);
    /// Ends a held press without a click (the app lost focus, the touch was cancelled).
    static void Cancel();

    /// The pointer is down.
    static bool IsPressed() { return _pressed; }
    /// The pointer is down and the press began on the UI (the joystick ignores such presses).
    static bool PressStartedOnUi() { return _pressed && _pressOnUi; }
    /// Whether the point lands on any raycast target.
    static bool IsOverUi(Vec2 screenPosition);
    /// The element that handles the held press, or null.
    static GameObject* PressedObject();
    static Hit Raycast(Vec2 screenPosition);

    /// Forgets any press (tests).
    static void Reset();

private:
    static inline bool _pressed = false;
    static inline bool _pressOnUi = false;
    static inline Vec2 _pressScreenPosition{};
};

}  // namespace engine::ui
