// Game controllers through SDL: opened as they are plugged in, closed as they go. The most
// recently used one steers (left stick or d-pad) and rumbles.
#pragma once

#include <vector>

#include "engine/core/Math.hpp"
#include "engine/haptics/RumbleHaptics.hpp"

union SDL_Event;
struct _SDL_GameController;

namespace engine {

class SdlGamepads final : public RumbleMotors {
public:
    /// `deadZone`: fraction 0..1 of a stick's travel that reads as 0.
    explicit SdlGamepads(float deadZone);
    ~SdlGamepads() override;
    SdlGamepads(const SdlGamepads&) = delete;
    SdlGamepads& operator=(const SdlGamepads&) = delete;

    /// Controller added / removed / used. Returns true for a press of a back button (B, Back).
    bool HandleEvent(const SDL_Event& event);
    /// Steering of the active controller: x right, y up, each -1..1; (0, 0) without one.
    Vec2 Stick() const;
    /// Rumbles the active controller; false when there is none or it cannot rumble.
    bool Rumble(float low, float high, int milliseconds) override;
    bool Any() const { return !_controllers.empty(); }

private:
    void Open(int deviceIndex);
    void Close(int instanceId);

    float _deadZone;
    std::vector<_SDL_GameController*> _controllers;
    _SDL_GameController* _active = nullptr;
};

}  // namespace engine
