/*
 * Moves a UI element along its points with a coroutine that Play starts and that takes one step
 * per frame. The current index and target are locals of that coroutine, so a new Play begins again
 * at point 0. The walk ends by itself when the transform reference yields null.
 */
#include "utils/PathFollowAnimation.hpp"

#include "engine/core/Time.hpp"

namespace rw {

void PathFollowAnimation::DescribeSettings(engine::Schema<PathFollowAnimation>& s) {
    s.Field("_speed", &PathFollowAnimation::_speed);
    s.Field("_maxDistToTarget", &PathFollowAnimation::_maxDistToTarget);
    s.Optional("_playOnCreation", &PathFollowAnimation::_playOnCreation);
    s.Field("_transform", &PathFollowAnimation::_transform);
    s.Field("_path", &PathFollowAnimation::_path);
}

void PathFollowAnimation::OnCreate() {
    if (_playOnCreation) Play();
}

void PathFollowAnimation::Play() {
    StopTask(_playing);
    if (_path.empty()) return;
    _playing = StartTask(Playing(this));
}

void PathFollowAnimation::Stop() { StopAllTasks(); }

engine::Task PathFollowAnimation::Playing(PathFollowAnimation* self) {
    std::size_t index = 0;
    engine::Vec2 target = self->_path[0];
    for (;;) {
        engine::ui::RectTransform* rect = self->_transform.Get();
        if (!rect) co_return;
        const engine::Vec2 position = rect->AnchoredPosition();
        if ((target - position).SqrMagnitude() <= self->_maxDistToTarget * self->_maxDistToTarget) {
            // The modulo wraps the last point to the first and relies on Play having refused an
            // empty path.
            index = (index + 1) % self->_path.size();
            target = self->_path[index];
        }
        const engine::Vec2 toTarget = target - position;
        const float step = engine::Time::DeltaTime() * self->_speed;
        const float distance = toTarget.Magnitude();
        // Landing on the target when it is within one step prevents overshoot and a division by a
        // zero distance. With step 1 and distance 4 the element covers a quarter of the gap.
        rect->SetAnchoredPosition(distance <= step ? target : position + toTarget * (step / distance));
        co_await engine::WaitNextFrame{};
    }
}

}  // namespace rw
