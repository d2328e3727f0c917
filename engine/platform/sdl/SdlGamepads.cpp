/*
 * Keeps a list of open controllers and a pointer to the one in use, which Stick reads and Rumble
 * drives. HandleEvent maintains both from SDL's events: plugging in, a button press or a clear
 * stick movement makes a controller the active one, and unplugging it passes the role on. Without
 * an active controller steering reads as zero and rumbling reports false.
 */
#include "engine/platform/sdl/SdlGamepads.hpp"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/diagnostics/Log.hpp"

namespace engine {

// The upper limit of 0.95 keeps the divisor 1 - _deadZone in Stick well above zero.
SdlGamepads::SdlGamepads(float deadZone) : _deadZone(std::clamp(deadZone, 0.0f, 0.95f)) {
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_IsGameController(i)) Open(i);
}

SdlGamepads::~SdlGamepads() {
    for (SDL_GameController* c : _controllers) SDL_GameControllerClose(c);
}

void SdlGamepads::Open(int deviceIndex) {
    SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
    if (!c) return;
    if (std::find(_controllers.begin(), _controllers.end(), c) != _controllers.end()) return;
    _controllers.push_back(c);
    _active = c;
    const char* name = SDL_GameControllerName(c);
    Log::Info(std::string("Gamepad connected: ") + (name ? name : "unnamed"));
}

void SdlGamepads::Close(int instanceId) {
    SDL_GameController* c = SDL_GameControllerFromInstanceID(instanceId);
    auto it = std::find(_controllers.begin(), _controllers.end(), c);
    if (!c || it == _controllers.end()) return;
    _controllers.erase(it);
    SDL_GameControllerClose(c);
    // The role falls to the controller opened last among those left.
    if (_active == c) _active = _controllers.empty() ? nullptr : _controllers.back();
}

bool SdlGamepads::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
        // SDL puts a device index in the added event but an instance id in the removed one, hence
        // the different parameters of Open and Close.
        case SDL_CONTROLLERDEVICEADDED: Open(event.cdevice.which); return false;
        case SDL_CONTROLLERDEVICEREMOVED: Close(event.cdevice.which); return false;
        case SDL_CONTROLLERAXISMOTION:
            // About a quarter of the full 32767, so a drifting stick does not take over from the
            // controller in use.
            if (std::abs(event.caxis.value) > 8000)
                if (SDL_GameController* c = SDL_GameControllerFromInstanceID(event.caxis.which)) _active = c;
            return false;
        case SDL_CONTROLLERBUTTONDOWN:
            if (SDL_GameController* c = SDL_GameControllerFromInstanceID(event.cbutton.which)) _active = c;
            return event.cbutton.button == SDL_CONTROLLER_BUTTON_B ||
                   event.cbutton.button == SDL_CONTROLLER_BUTTON_BACK;
        default: return false;
    }
}

Vec2 SdlGamepads::Stick() const {
    if (!_active) return {};
    const auto axis = [this](SDL_GameControllerAxis a) {
        return static_cast<float>(SDL_GameControllerGetAxis(_active, a)) / 32767.0f;
    };
    // SDL's y axis grows downwards, so it is negated to make up positive.
    Vec2 stick{axis(SDL_CONTROLLER_AXIS_LEFTX), -axis(SDL_CONTROLLER_AXIS_LEFTY)};
    const float length = stick.Magnitude();
    if (length <= _deadZone) {
        stick = {};
    } else {
        // Stretches the rest of the travel over 0..1 to avoid a jump at the edge: with a dead zone
        // of 0.2 a length of 0.6 becomes 0.5. The cap covers diagonals longer than 1.
        const float stretched = std::min(1.0f, (length - _deadZone) / (1.0f - _deadZone));
        stick = stick * (stretched / length);
    }
    const auto button = [this](SDL_GameControllerButton b) { return SDL_GameControllerGetButton(_active, b) != 0; };
    const float padX = (button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT) ? 1.0f : 0.0f) -
                       (button(SDL_CONTROLLER_BUTTON_DPAD_LEFT) ? 1.0f : 0.0f);
    const float padY =
        (button(SDL_CONTROLLER_BUTTON_DPAD_UP) ? 1.0f : 0.0f) - (button(SDL_CONTROLLER_BUTTON_DPAD_DOWN) ? 1.0f : 0.0f);
    // A pressed d-pad overrides the stick. Diagonals are brought to length 1, about (0.71, 0.71),
    // and opposite buttons cancel out.
    if (padX != 0.0f || padY != 0.0f) stick = Vec2{padX, padY}.Normalized();
    return stick;
}

bool SdlGamepads::Rumble(float low, float high, int milliseconds) {
    if (!_active || milliseconds <= 0) return false;
    // Maps 0..1 to the motor's 16-bit range, 0.5 to 32767; clamping first keeps the cast from
    // overflowing.
    const auto strength = [](float v) { return static_cast<Uint16>(std::clamp(v, 0.0f, 1.0f) * 65535.0f); };
    return SDL_GameControllerRumble(_active, strength(low), strength(high), static_cast<Uint32>(milliseconds)) == 0;
}

}  // namespace engine
