// The player's input in the window, as one pointer and one pair of steering axes.
//
// Pointer: touch and mouse arrive as SDL finger events (the mouse's too, by SDL's hint); the
// synthetic mouse events SDL also makes from touches are ignored, so a tap counts once. The first
// finger down is the pointer until it lifts; other fingers are ignored. A press goes to the UI's
// PointerRouter first; a press the UI does not take starts the floating joystick at that point.
// Steering: the floating joystick while it is held, else the arrow keys and WASD, else the active
// gamepad's stick; the result is fed to every Joystick of the scene when it changes (and every
// frame while non-zero, so joysticks made mid-run catch up). Keys steer only while no text field
// has keyboard focus; while one has, typed text and Backspace go to it.
// Back: Escape, the Android back key and a gamepad's B / Back button.
#pragma once

#include <vector>

#include "engine/core/Math.hpp"
#include "engine/input/FloatingJoystick.hpp"
#include "engine/platform/gl/GlRenderer.hpp"
#include "engine/render/GameViewport.hpp"
#include "engine/shell/PlatformSettings.hpp"

union SDL_Event;

namespace engine {

class Scene;
class Joystick;
class SdlGamepads;

class SdlInput {
public:
    enum class Action { None, Back };

    /// `settings` and `gamepads` must outlive the input.
    SdlInput(const WindowSettings& settings, SdlGamepads& gamepads);

    /// The drawable's size and the game area in it, after start and every resize.
    void SetViewport(int drawableWidth, int drawableHeight, const PixelRect& viewport);
    /// Handles one event; Back for a back press.
    Action HandleEvent(const SDL_Event& event);
    /// Once per frame before the engine frame: feeds the scene's joysticks (`sceneChanged` after a
    /// reload sends the axes again) and keeps text input on exactly while a field has focus.
    void Update(Scene* scene, bool sceneChanged);
    /// Lifts the pointer without a click and releases every key (focus lost, going to background).
    void Cancel();

    const FloatingJoystick& Stick() const { return _stick; }
    /// The joystick's base and knob for the overlay; 0 sprites while it is not held or while the
    /// scene shows no joystick.
    int Overlay(GlRenderer::OverlaySprite (&out)[2]) const;
    /// The axes sent last.
    Vec2 Axes() const { return _sent; }

private:
    void PointerDown(Vec2 viewportPoint);
    void PointerMove(Vec2 viewportPoint);
    void PointerUp(Vec2 viewportPoint);
    Vec2 KeyboardAxes() const;
    Vec2 FingerToViewport(float x, float y) const;

    const WindowSettings& _settings;
    SdlGamepads& _gamepads;
    FloatingJoystick _stick;
    int _drawableWidth = 0;
    int _drawableHeight = 0;
    PixelRect _viewport;

    bool _fingerDown = false;
    long long _finger = 0;  // SDL finger id of the pointer
    bool _left = false, _right = false, _up = false, _down = false;
    Vec2 _sent;
};

}  // namespace engine
