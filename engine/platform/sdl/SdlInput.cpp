/*
 * Turns SDL events into one pointer, one set of steering axes and a back action. HandleEvent runs
 * per event: finger events go through the private pointer methods to the UI router and the
 * floating stick, while key events only set four held flags. Update then runs once per frame,
 * picks one source for the axes and hands them to the scene's joysticks, so steering changes
 * between frames are merged. SetViewport has to run before finger events, because their window
 * fractions are converted with the sizes it stores. Cancel drops all held state at once.
 */
#include "engine/platform/sdl/SdlInput.hpp"

#include <SDL2/SDL.h>

#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Time.hpp"
#include "engine/input/Joystick.hpp"
#include "engine/platform/sdl/SdlGamepads.hpp"
#include "engine/render/DrawLists.hpp"
#include "engine/ui/InputField.hpp"
#include "engine/ui/PointerRouter.hpp"
#include "engine/ui/RectMath.hpp"

namespace engine {

// The stick starts with the unscaled radius from the settings; SetViewport replaces it with one
// that fits the real viewport.
SdlInput::SdlInput(const WindowSettings& settings, SdlGamepads& gamepads)
    : _settings(settings), _gamepads(gamepads), _stick(settings.joystick.radius, settings.joystick.deadZone) {}

void SdlInput::SetViewport(int drawableWidth, int drawableHeight, const PixelRect& viewport) {
    _drawableWidth = drawableWidth;
    _drawableHeight = drawableHeight;
    _viewport = viewport;
    const JoystickSettings& j = _settings.joystick;
    // The configured radius is in units of the reference resolution, so it is multiplied by the
    // canvas scale for this viewport: a radius of 100 at scale 1.5 becomes 150. It starts from the
    // settings value each time, so repeated resizes do not compound.
    const float scale = ui::CanvasScale({static_cast<float>(viewport.width), static_cast<float>(viewport.height)},
                                        j.referenceResolution, j.matchWidthOrHeight);
    _stick.SetRadius(j.radius * scale);
}

Vec2 SdlInput::FingerToViewport(float x, float y) const {
    return WindowFractionToViewport({x, y}, _drawableWidth, _drawableHeight, _viewport);
}

void SdlInput::PointerDown(Vec2 viewportPoint) {
    // The router must see the press first, since PressStartedOnUi answers for the press it was
    // just given. Moves and releases go to both without asking.
    ui::PointerRouter::PointerDown(viewportPoint);
    if (!ui::PointerRouter::PressStartedOnUi()) _stick.Press(viewportPoint);
}

void SdlInput::PointerMove(Vec2 viewportPoint) {
    ui::PointerRouter::PointerMove(viewportPoint);
    _stick.Drag(viewportPoint);
}

void SdlInput::PointerUp(Vec2 viewportPoint) {
    ui::PointerRouter::PointerUp(viewportPoint);
    _stick.Release();
}

void SdlInput::Cancel() {
    ui::PointerRouter::Cancel();
    _stick.Release();
    // With the flag cleared, further motion or lifting of a finger that is still down is ignored;
    // only a new finger-down event starts a pointer again.
    _fingerDown = false;
    _left = _right = _up = _down = false;
}

SdlInput::Action SdlInput::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_FINGERDOWN: {
            if (_fingerDown) return Action::None;
            const Vec2 p = FingerToViewport(event.tfinger.x, event.tfinger.y);
            // The converted point is relative to the viewport's origin, while Contains tests
            // against the rectangle with its offset, so the origin is added back. With a viewport
            // starting at x = 100, a point at -20 becomes 80 and is rejected.
            if (!_viewport.Contains(p + Vec2{static_cast<float>(_viewport.x), static_cast<float>(_viewport.y)}))
                return Action::None;  // a press on the letterbox bars
            _fingerDown = true;
            _finger = event.tfinger.fingerId;
            PointerDown(p);
            return Action::None;
        }
        case SDL_FINGERMOTION:
            // There is no bounds test here: a drag that began inside the game area keeps reporting
            // after it leaves, and its lift is delivered too.
            if (_fingerDown && event.tfinger.fingerId == _finger)
                PointerMove(FingerToViewport(event.tfinger.x, event.tfinger.y));
            return Action::None;
        case SDL_FINGERUP:
            if (_fingerDown && event.tfinger.fingerId == _finger) {
                _fingerDown = false;
                PointerUp(FingerToViewport(event.tfinger.x, event.tfinger.y));
            }
            return Action::None;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const bool down = event.type == SDL_KEYDOWN;
            const SDL_Scancode key = event.key.keysym.scancode;
            // Tested before the text field, so Escape also works while typing. Repeats are
            // excluded, so holding the key gives one Back and not a stream of them.
            if (down && !event.key.repeat && (key == SDL_SCANCODE_ESCAPE || key == SDL_SCANCODE_AC_BACK))
                return Action::Back;
            // The field swallows key presses only. Releases fall through to the switch below, so a
            // direction key let go while typing still clears its flag.
            if (ui::InputField* field = ui::InputField::Focused(); field && down) {
                if (key == SDL_SCANCODE_BACKSPACE) field->Backspace();
                if (key == SDL_SCANCODE_RETURN || key == SDL_SCANCODE_KP_ENTER) field->Unfocus();
                return Action::None;
            }
            switch (key) {
                case SDL_SCANCODE_LEFT:
                case SDL_SCANCODE_A: _left = down; break;
                case SDL_SCANCODE_RIGHT:
                case SDL_SCANCODE_D: _right = down; break;
                case SDL_SCANCODE_UP:
                case SDL_SCANCODE_W: _up = down; break;
                case SDL_SCANCODE_DOWN:
                case SDL_SCANCODE_S: _down = down; break;
                default: break;
            }
            return Action::None;
        }
        case SDL_TEXTINPUT:
            if (ui::InputField* field = ui::InputField::Focused()) field->TypeText(event.text.text);
            return Action::None;
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
        case SDL_CONTROLLERAXISMOTION:
        case SDL_CONTROLLERBUTTONDOWN: return _gamepads.HandleEvent(event) ? Action::Back : Action::None;
        default: return Action::None;  // mouse events among them: the finger events carry the pointer
    }
}

Vec2 SdlInput::KeyboardAxes() const {
    // Opposite keys cancel to 0. Normalizing keeps diagonals from being faster: right and up give
    // (1, 1), which becomes about (0.71, 0.71).
    const Vec2 keys{(_right ? 1.0f : 0.0f) - (_left ? 1.0f : 0.0f), (_up ? 1.0f : 0.0f) - (_down ? 1.0f : 0.0f)};
    return keys.Normalized();
}

void SdlInput::Update(Scene* scene, bool sceneChanged) {
    const bool typing = ui::InputField::Focused() != nullptr;
    if (typing && !SDL_IsTextInputActive()) SDL_StartTextInput();
    if (!typing && SDL_IsTextInputActive()) SDL_StopTextInput();
    // Cleared on each frame with a focused field, so a key held when the field took focus does not
    // go on steering.
    if (typing) _left = _right = _up = _down = false;

    // A held stick wins even when its axes are zero: a finger resting at the centre means stand
    // still, and the gamepad is not consulted.
    Vec2 axes = _stick.IsHeld() ? _stick.Axes() : KeyboardAxes();
    if (!_stick.IsHeld() && axes == Vec2{}) axes = _gamepads.Stick();
    // Zero axes are skipped only if zero was also the last value sent. Going from (1, 0) to (0, 0)
    // therefore sends the zero once, then goes quiet. Without a scene _sent stays as it was, so
    // the change is still delivered when one appears.
    if (!scene || (axes == _sent && axes == Vec2{} && !sceneChanged)) return;
    for (Joystick* j : DrawLists::Of(*scene).joysticks.Items())
        if (j->object().ActiveInHierarchy()) j->SetAxes(axes.x, axes.y);
    _sent = axes;
}

int SdlInput::Overlay(GlRenderer::OverlaySprite (&out)[2]) const {
    // The stick belongs to the scene's joystick: once the game hides that (the run is over), a finger
    // still held down draws nothing over the summary; nor over the menu of a paused game.
    if (!_stick.IsHeld() || !Joystick::AnyShown() || Time::TimeScale() == 0.0f) return 0;
    const JoystickSettings& j = _settings.joystick;
    // Both settings share one unit, so their ratio carries over to the scaled stick: knob 40 of
    // radius 100 gives 60 when the stick's radius is 150.
    const float knobRadius = _stick.Radius() * (j.knobRadius / j.radius);
    out[0] = {j.baseSprite, _stick.Center(), _stick.Radius(), j.color};
    out[1] = {j.knobSprite, _stick.Knob(), knobRadius, j.color};
    return 2;
}

}  // namespace engine
