// Moves the game's perspective camera (this component's own object: the camera or a rig above it).
//
// Every frame, after all updates, it can follow `Target` with frame-rate independent damping; on
// request it takes one damped step toward a position or jumps to it. Every position it takes is
// first clamped so that the visible rectangle on the game plane (z = 0) stays inside `Bounds`, and
// then the axes pinned in `Constraints` go back to where the object stood at creation. The clamp
// always puts z on the plane, so the object keeps its start z only when z is pinned.
//
// Settings: "_camera" (the Camera whose field of view and aspect give the visible area), "Target"
// (optional), "Bounds", "IsFollowing", "Constraints", "Damp" (the share of the gap left after half
// a second: 0 jumps, 1 never moves).
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Settings.hpp"
#include "engine/render/Camera.hpp"
#include "utils/MoveConstraints.hpp"
#include "utils/ViewBounds.hpp"

namespace rw {

class CameraFollow : public engine::Component {
public:
    /// The first CameraFollow on an active object of the running scene, or null. Searches the scene
    /// at every call: keep the result.
    static CameraFollow* main();

    /// What is followed; a destroyed object counts as none.
    engine::Ref<engine::GameObject> Target;
    ViewBounds Bounds;
    bool IsFollowing = false;
    MoveConstraints Constraints;
    float Damp = 0.0f;

    static void DescribeSettings(engine::Schema<CameraFollow>& s);

    /// One damped step (this frame's scaled time) toward `position`, then SetPosition.
    void MoveToPosition(engine::Vec3 position);
    /// Jumps to `position`, clamped to the bounds and pinned.
    void SetPosition(engine::Vec3 position);
    /// The own world position.
    engine::Vec3 GetPosition() const;

    /// Width and height of the visible area on the game plane, measured at creation.
    engine::Vec2 FrustrumSize() const { return _frustrumSize; }

protected:
    void OnCreate() override;
    void OnLateUpdate() override;

private:
    engine::Ref<engine::Camera> _camera;

    engine::Vec3 _defaultPosition{};  // world position at creation; pinned axes keep it
    engine::Vec2 _frustrumSize{};
};

}  // namespace rw
