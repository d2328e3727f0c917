/*
 * Grows a side root through three tasks that share its directions and its growing flag. Growing
 * turns the current direction towards the target, moves the head each frame and destroys the root
 * once growth has ended. GrowingControl clears the flag when a check finds too little progress,
 * and DirectionDistorting jolts the direction at random lengths. Reaching MaxLength ends growth
 * without the flag, because IsGrowing tests both.
 */
#include "game/root/SubRoot.hpp"

#include "engine/core/Scene.hpp"
#include "engine/core/Time.hpp"
#include "utils/MathUtils.hpp"
#include "utils/Random.hpp"

namespace rw {
namespace {
// Progress is checked over this many seconds of scaled time.
constexpr float kProgressCheckSeconds = 1.0f;

engine::Vec3 TurnedAboutView(engine::Vec3 v, float degrees) { return engine::Quat::AroundZ(degrees) * v; }
}  // namespace

void SubRoot::DescribeSettings(engine::Schema<SubRoot>& s) {
    DescribeBase(s);
    s.Field("RotationDamp", &SubRoot::RotationDamp);
    s.Field("AngleAmplitude", &SubRoot::AngleAmplitude);
    s.Field("DistanceBetweenTurns", &SubRoot::DistanceBetweenTurns);
    s.Field("DistortionAmplitude", &SubRoot::DistortionAmplitude);
    s.Field("DirectionDistortingDeltaDistance", &SubRoot::DirectionDistortingDeltaDistance);
    s.Field("MinLengthBySpeed", &SubRoot::MinLengthBySpeed);
}

void SubRoot::StartGrowing() {
    _targetDirection = _currentDirection = PrimeDirection;
    Material()->SetFloat("_Width", Width);
    _lengthOfNextTurn = DistanceBetweenTurns->Rand();
    _isGrowing = true;
    Line()->ReserveForLength(MaxLength);  // grown without allocating from here on
    StartTask(Growing());
    StartTask(GrowingControl());
    StartTask(DirectionDistorting());
}

void SubRoot::OnPhysicsStep() {
    // A length of exactly MaxLength still searches, although IsGrowing is already false there.
    if (Length() <= MaxLength) SearchContacts();
}

void SubRoot::OnWaterFound(float water) { WaterFound.Invoke(water); }

void SubRoot::TurnDirection() {
    _targetDirection = TurnedAboutView(_targetDirection, AngleAmplitude * Random::signedValue());
    // Added to the old threshold, not to the current length, so overshoot does not add up: a turn
    // due at 3 with a gap of 2 puts the next at 5, even if the length is already 3.2.
    _lengthOfNextTurn += DistanceBetweenTurns->Rand();
}

void SubRoot::DestroyRoot() {
    FinishedGrowing.Invoke();
    engine::Scene& s = scene();
    if (engine::GameObject* head = _headCollider.Get()) s.Destroy(head);
    if (GrowingLine2D* line = _line.Get()) s.Destroy(line);
    s.Destroy(this);
}

engine::Task SubRoot::Growing() {
    for (;;) {
        if (!IsGrowing()) {
            DestroyRoot();
            co_return;
        }
        if (Length() >= _lengthOfNextTurn) TurnDirection();
        const float dt = engine::Time::DeltaTime();
        _currentDirection = MathUtils::SlerpDamp(_currentDirection, _targetDirection, dt, RotationDamp);
        Grow(engine::Vec2{_currentDirection.x, _currentDirection.y} * (Speed * dt));
        co_await engine::WaitNextFrame{};
    }
}

engine::Task SubRoot::GrowingControl() {
    while (IsGrowing()) {
        const float last = Length();
        co_await engine::WaitSeconds{kProgressCheckSeconds};
        // With Speed 2 and MinLengthBySpeed 0.25, gaining less than 0.5 between two checks ends
        // the root.
        if (Length() - last < Speed * MinLengthBySpeed) _isGrowing = false;
    }
}

engine::Task SubRoot::DirectionDistorting() {
    float next = DirectionDistortingDeltaDistance->Rand();
    while (IsGrowing()) {
        co_await engine::WaitUntil{[this, next] { return Length() >= next; }};
        // Only the current direction is jolted; the target stays, so the damping in Growing pulls
        // the root back on course.
        _currentDirection = TurnedAboutView(_currentDirection, DistortionAmplitude * Random::signedValue());
        next += DirectionDistortingDeltaDistance->Rand();  // a step due at once waits for the next frame
    }
}

}  // namespace rw
