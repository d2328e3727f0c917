/*
 * Leads the player through a first drag. Begin hides the path's dots, moves the camera to the
 * origin and starts Guide, which shows the hint and waits for a downward drag. That drag brings
 * the dots back, removes the hint and starts the root's growth; the first water taken then ends
 * the tutorial. ShowPath has to run before Guide, which uses the dots and the scale stored there.
 */
#include "game/tutorials/MovingTutorial.hpp"

#include "engine/core/Tween.hpp"
#include "game/root/GrowRoot.hpp"
#include "game/root/RootManager.hpp"
#include "utils/CameraFollow.hpp"
#include "utils/TimedActions.hpp"

namespace rw {

void MovingTutorial::DescribeSettings(engine::Schema<MovingTutorial>& s) {
    s.Field("_darking", &MovingTutorial::_darking);
    s.Field("_dragToMoveUI", &MovingTutorial::_dragToMoveUI);
    s.Field("_dragToMoveTextUI", &MovingTutorial::_dragToMoveTextUI);
    s.Field("_path", &MovingTutorial::_path);
    s.Field("_dottedLine", &MovingTutorial::_dottedLine);
    s.Field("_dotAppearDuration", &MovingTutorial::_dotAppearDuration);
    s.Field("_dotsAppearDelay", &MovingTutorial::_dotsAppearDelay);
    s.Field("_rootManager", &MovingTutorial::_rootManager);
    s.Field("_root", &MovingTutorial::_root);
    s.Field("_joystick", &MovingTutorial::_joystick);
}

bool MovingTutorial::IsDragToStart(float horizontal, float vertical) {
    // The squared length is compared, so the drag must be longer than about 0.89 and also point
    // clearly down: (0.7, -0.6) gives 0.85 and starts, while (0.9, -0.3) gives 0.9 but is too
    // level.
    return horizontal * horizontal + vertical * vertical > 0.8f && vertical <= -0.5f;
}

void MovingTutorial::Begin() {
    _joystick->object().SetActive(true);
    _path->SetActive(true);
    ShowPath();
    if (CameraFollow* camera = CameraFollow::main()) {
        engine::Ref<CameraFollow> follow = camera;
        const engine::Vec3 start = camera->GetPosition();
        // Lasts as long as Guide's first wait, so the hint appears about when the camera arrives.
        PelnorExtensions::DoForSeconds(*this, 0.5f, [follow, start](float t) {
            if (follow) follow->SetPosition(engine::Vec3::Lerp(start, {0, 0, 0}, engine::Clamp01(t)));
        });
    }
    StartTask(Guide(this));
}

void MovingTutorial::ShowPath() {
    _dots = _dottedLine->GetDots();
    // Read before the loop shrinks the dots to zero; Guide later gives the first dot's size to all
    // of them.
    _scale = _dots.empty() ? 0.0f : _dots.front()->LocalScale().x;
    for (engine::Transform* dot : _dots) dot->SetLocalScale({0, 0, 0});
}

engine::Task MovingTutorial::Guide(MovingTutorial* self) {
    co_await engine::WaitSeconds{0.5f};
    self->_darking->SetActive(true);
    self->_dragToMoveUI->SetActive(true);
    self->_dragToMoveTextUI->SetActive(true);
    engine::Transform& hint = self->_dragToMoveUI->transform();
    engine::Tweens::ScaleTo(hint, engine::Vec3::One() * (1.1f * hint.LocalScale().x), 0.5f)
        .SetLoops(-1, engine::LoopType::Yoyo);

    // Only a pointer is captured: the task ends with this component, and a predicate that does not fit
    // std::function's inline buffer is freed twice by g++ 12 inside a co_await expression.
    co_await engine::WaitUntil{[self] {
        const engine::Joystick* joystick = self->_joystick.Get();
        return joystick && IsDragToStart(joystick->Horizontal(), joystick->Vertical());
    }};

    // The dots appear one after another: with a delay of 0.1 s the third starts after 0.2 s.
    for (std::size_t i = 0; i < self->_dots.size(); ++i) {
        const float s = self->_scale;
        engine::Tweens::ScaleTo(*self->_dots[i], {s, s, s}, self->_dotAppearDuration)
            .SetEase(engine::Ease::OutBack)
            .SetDelay(self->_dotsAppearDelay * static_cast<float>(i));
    }
    self->_darking->SetActive(false);
    self->_dragToMoveUI->SetActive(false);
    self->_dragToMoveTextUI->SetActive(false);
    self->_rootManager->StartGrowing();
    self->_tookWater = self->_root->TookWater.Add<&MovingTutorial::OnRootTookWater>(self);
}

void MovingTutorial::OnRootTookWater() {
    // Detached after the first water: later finds must not end the tutorial again.
    _tookWater.Reset();
    _path->SetActive(false);
    End();
}

}  // namespace rw
