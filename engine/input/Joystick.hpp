// The steering input: two axes in -1..1, fed by whatever drives it (the on-screen joystick, the
// keyboard, a gamepad, a headless script or a bot). Readers see the value last set. The game shows a
// joystick by activating its object; the window draws the on-screen stick only while one is shown.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Settings.hpp"

namespace engine {

class Joystick : public Component {
public:
    /// -1 (left) .. 1 (right).
    float Horizontal() const { return _horizontal; }
    /// -1 (down) .. 1 (up).
    float Vertical() const { return _vertical; }
    /// Sets both axes; each is clamped into -1..1 and a non-finite value counts as 0.
    void SetAxes(float horizontal, float vertical);

    /// Whether any joystick of the running scene is active and enabled.
    static bool AnyShown() { return _shown > 0; }

    static void DescribeSettings(Schema<Joystick>&) {}

protected:
    void OnEnable() override { ++_shown; }
    void OnDisable() override { --_shown; }
    // the window feeds every joystick from its creation on
    void OnCreate() override;

private:
    float _horizontal = 0.0f;
    float _vertical = 0.0f;
    static inline int _shown = 0;
};

}  // namespace engine
