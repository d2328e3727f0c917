// A perspective camera looking along +z at the game plane (z = 0).
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Settings.hpp"

namespace engine {

class Camera : public Component {
public:
    float FieldOfView = 60.0f;  // vertical angle, degrees
    float Aspect = 0.5625f;     // width / height; the window sets it from the screen
    float Near = 0.3f;
    float Far = 1000.0f;
    Color Background{0, 0, 0, 1};

    static void DescribeSettings(Schema<Camera>& s) {
        s.Field("FieldOfView", &Camera::FieldOfView);
        s.Field("Aspect", &Camera::Aspect);
        s.Optional("Near", &Camera::Near);
        s.Optional("Far", &Camera::Far);
        s.Optional("Background", &Camera::Background);
    }

    /// The first active camera of the running scene, or null.
    static Camera* Main();

protected:
    // listed in the scene's draw lists from creation to destruction, enabled or not
    void OnCreate() override;
};

}  // namespace engine
