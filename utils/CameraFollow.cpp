/*
 * Moves the component's own transform toward a target in the late update. OnCreate must run first,
 * since it stores the starting position and the view size that SetPosition relies on.
 * MoveToPosition takes a damped step and SetPosition goes straight to the given point, but both
 * end in the same clamp and freeze.
 */
#include "utils/CameraFollow.hpp"

#include <cmath>

#include "engine/core/Scene.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/diagnostics/Log.hpp"
#include "utils/MathUtils.hpp"

namespace rw {

CameraFollow* CameraFollow::main() {
    const engine::Scene* scene = engine::Scene::Active();
    return scene ? scene->FindObjectOfType<CameraFollow>() : nullptr;
}

void CameraFollow::DescribeSettings(engine::Schema<CameraFollow>& s) {
    s.Field("_camera", &CameraFollow::_camera);
    s.Optional("Target", &CameraFollow::Target);
    s.Field("Bounds", &CameraFollow::Bounds);
    s.Field("IsFollowing", &CameraFollow::IsFollowing);
    s.Field("Constraints", &CameraFollow::Constraints);
    s.Field("Damp", &CameraFollow::Damp);
}

void CameraFollow::OnCreate() {
    // Stored before the camera check, so Freeze has its reference position even when there is no
    // camera.
    _defaultPosition = transform().Position();
    const engine::Camera* camera = _camera.Get();
    if (!camera) {
        // Without a camera the view has no size: the clamp then keeps the centre inside the bounds.
        engine::Log::Error("CameraFollow on '" + object().Name() + "' has no camera");
        return;
    }
    // The camera looks along z at the plane z = 0, so its distance to the plane is |z|.
    const float distance = std::fabs(camera->transform().Position().z);
    // Half the height is distance * tan(half the angle): at distance 10 and 60 degrees the height
    // is about 11.55, and an aspect of 2 gives a width of about 23.09.
    const float height = 2.0f * distance * std::tan(camera->FieldOfView * 0.5f * engine::kDegToRad);
    _frustrumSize = {height * camera->Aspect, height};
}

void CameraFollow::OnLateUpdate() {
    if (!IsFollowing) return;
    if (const engine::GameObject* target = Target.Get()) MoveToPosition(target->transform().Position());
}

void CameraFollow::MoveToPosition(engine::Vec3 position) {
    SetPosition(MathUtils::LerpDamp(GetPosition(), position, engine::Time::DeltaTime(), Damp));
}

void CameraFollow::SetPosition(engine::Vec3 position) {
    Bounds.ClampPosition(position, _frustrumSize);
    // Runs after the clamp, so whatever it changes is not clamped again.
    Constraints.Freeze(position, _defaultPosition);
    transform().SetPosition(position);
}

engine::Vec3 CameraFollow::GetPosition() const { return transform().Position(); }

}  // namespace rw
