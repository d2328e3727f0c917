/*
 * Grows a ribbon with three tasks per branch: one steers and lengthens it, and one for each side
 * sprouts at chosen lengths. The steering task moves a head, and the ribbon's end follows it with
 * damping; the ribbon's length then drives the width, the sprouting and the end of growth. A side
 * branch is another TreeBranch, which its parent sets up before calling StartGrowing on it, and a
 * branch reports itself finished only after its side branches have. Hurry and StopGrowing are
 * passed down through the same hierarchy.
 */
#include "game/tree/TreeBranch.hpp"

#include <cmath>

#include "engine/core/Scene.hpp"
#include "engine/core/Time.hpp"
#include "utils/Easing.hpp"
#include "utils/MathUtils.hpp"
#include "utils/PelnorExtensions.hpp"
#include "utils/Random.hpp"
#include "utils/TimedActions.hpp"

namespace rw {
namespace {
using engine::Vec2;
using engine::Vec3;

Vec3 RotateAboutView(Vec3 v, float degrees) { return engine::Quat::AroundZ(degrees) * v; }

/// Turns `current` toward `target` by at most `maxRadians`, its length moving by at most `maxLength`.
Vec3 RotateTowards(Vec3 current, Vec3 target, float maxRadians, float maxLength) {
    const float currentLength = current.Magnitude();
    const float targetLength = target.Magnitude();
    // A vector of almost no length has no direction, and the divisions below need one.
    if (currentLength < 1e-6f || targetLength < 1e-6f) return target;
    const Vec3 from = current / currentLength;
    const Vec3 to = target / targetLength;
    const float angle = Vec3::Angle(from, to) * engine::kDegToRad;
    const float step = std::min(angle, std::max(maxRadians, 0.0f));
    // The angle has no sign, so the cross product supplies it: from (1, 0) to (0, 1) its z is 1, a
    // counterclockwise turn. Exactly opposite vectors turn one way or the other by the sign of z,
    // with 0 taken as counterclockwise.
    const float side = Vec3::Cross(from, to).z >= 0.0f ? 1.0f : -1.0f;
    const Vec3 dir = RotateAboutView(from, side * step * engine::kRadToDeg);
    float length = currentLength;
    if (std::fabs(targetLength - currentLength) <= maxLength)
        length = targetLength;
    else
        length += targetLength > currentLength ? maxLength : -maxLength;
    return dir * length;
}
}  // namespace

void TreeBranch::DescribeSettings(engine::Schema<TreeBranch>& s) {
    s.Field("GrowDamp", &TreeBranch::GrowDamp);
    s.Field("_headCollider", &TreeBranch::_headCollider);
    s.Field("_line", &TreeBranch::_line);
    s.Field("_rotationSpeed", &TreeBranch::_rotationSpeed);
    s.Field("_angleTolerance", &TreeBranch::_angleTolerance);
    s.Field("_angleAmplitude", &TreeBranch::_angleAmplitude);
    s.Field("_isRotatingByLength", &TreeBranch::_isRotatingByLength);
    s.Field("_leafs", &TreeBranch::_leafs);
    s.Field("_flowers", &TreeBranch::_flowers);
    s.Optional("PrimeDirection", &TreeBranch::PrimeDirection);
}

void TreeBranch::OnCreate() {
    _branches.clear();
    _childGrowingsCount = 0;
    _targetDirection = PrimeDirection;
    _dampedRootEndPosition = {0, 0};
}

float TreeBranch::Length() const { return _line ? _line->Length() : 0.0f; }

Vec3 TreeBranch::LocalEndPosition() const {
    const Vec2 p = _line ? _line->LastPosition() : Vec2{};
    return {p.x, p.y, 0.0f};
}

Vec3 TreeBranch::WorldEndPosition() const { return transform().TransformPoint(LocalEndPosition()); }

const engine::TemplateRef& TreeBranch::RandLeaf() const { return PelnorExtensions::Rand(_leafs); }
const engine::TemplateRef& TreeBranch::RandFlower() const { return PelnorExtensions::Rand(_flowers); }

void TreeBranch::SetWidthProperty() {
    // Width follows length: a branch half grown gets half of Width.
    if (_line && _line->Material()) _line->Material()->SetFloat("_Width", Width * (Length() / MaxLength));
}

void TreeBranch::StartGrowing() {
    _direction = PrimeDirection;
    SetWidthProperty();
    _grewUp = false;
    StartTask(Growing(this));
    StartTask(Branching(this, +1));
    StartTask(Branching(this, -1));
}

engine::Task TreeBranch::Growing(TreeBranch* self) {
    for (;;) {
        if (self->Length() >= self->MaxLength) {
            self->_grewUp = true;
            if (!self->_leafs.empty()) self->SpawnChild(0, self->RandLeaf());
            // A side branch counts from its sprouting, so this also waits for those still in their
            // delay before growth.
            co_await engine::WaitUntil{[self] { return self->_childGrowingsCount <= 0; }};
            self->GrowingFinished.Invoke();
            co_return;
        }
        if (Vec3::Angle(self->_direction, self->_targetDirection) <= self->_angleTolerance) self->ChooseDirection();
        const float dt = engine::Time::DeltaTime();
        self->_direction =
            RotateTowards(self->_direction, self->_targetDirection, dt * self->_rotationSpeed * Random::value(), 0.01f);
        self->Grow(Vec2{self->_direction.x, self->_direction.y} * (self->Speed * dt));
        co_await engine::WaitNextFrame{};
    }
}

// Targets lie around the main direction, not the current one, so the branch wanders without
// drifting away for good. When rotating by length, an amplitude of 40 degrees allows only 10 at a
// quarter of the full length.
void TreeBranch::ChooseDirection() {
    float a = _angleAmplitude * Random::signedValue();
    if (_isRotatingByLength) a *= Length() / MaxLength;
    _targetDirection = RotateAboutView(PrimeDirection, a);
}

// Moves the head by the whole step and lets the ribbon's end trail behind, which smooths the
// head's turns. The ribbon takes the difference between the new and the old damped position, so
// the new one is stored only after that call.
void TreeBranch::Grow(Vec2 vector) {
    engine::Transform& head = _headCollider->transform();
    head.SetLocalPosition(head.LocalPosition() + Vec3{vector.x, vector.y, 0.0f});
    head.SetLocalRotation(engine::Quat::AroundZ(std::atan2(vector.y, vector.x) * 57.29578f));
    const Vec3 h = head.LocalPosition();
    const Vec2 damped =
        MathUtils::LerpDamp(_dampedRootEndPosition, Vec2{h.x, h.y}, engine::Time::DeltaTime(), GrowDamp);
    _line->Grow(damped - _dampedRootEndPosition);
    SetWidthProperty();
    _dampedRootEndPosition = damped;
}

// Sprouting lengths are 0.3 of the full length apart, times a random deviation: for a length of 10
// and a deviation of 1 they are 3, 6 and 9, and the next, 12, ends the task. Each side draws its
// own.
engine::Task TreeBranch::Branching(TreeBranch* self, int side) {
    float next = 0.0f;
    for (;;) {
        if (self->Length() >= self->MaxLength) co_return;
        next = next + self->MaxLength * 0.3f * Random::deviation();
        if (next > self->MaxLength) co_return;
        co_await engine::WaitUntil{[self, next] { return self->Length() >= next; }};
        self->Branch(side);
    }
}

void TreeBranch::Branch(int side) {
    // The share of growth left sizes the side branch: at three quarters of the length p is 0.25
    // and its root 0.5, so with a deviation of 1 it gets 0.4 of this branch's width and maximum
    // length. Past the full length the root is not a number, both width tests fail and nothing
    // sprouts.
    const float p = CurrentPower();
    const float w = std::sqrt(p) * Width * Random::deviation() * 0.8f;
    const Vec3 e = WorldEndPosition();
    if (w >= MinWidth && BranchTemplate) {
        const Vec3 dir =
            RotateAboutView(Vec3{_direction.x, _direction.y, 0.0f}, BranchingAngle * static_cast<float>(side));
        // A small random step in depth keeps overlapping ribbons out of one plane.
        const float z = e.z + static_cast<float>(Random::sign()) * 0.001f;
        engine::GameObject* o =
            scene().Instantiate(*BranchTemplate.prototype, &transform(), Vec3{e.x, e.y, z}, engine::Quat::Identity());
        TreeBranch* child = o->GetComponent<TreeBranch>();
        if (!child) return;
        _branches.push_back(child);
        _childGrowingsCount += 1;
        KeepUntilDestroyed(child->GrowingFinished.Add([this] { _childGrowingsCount -= 1; }));
        child->PrimeDirection = {dir.x, dir.y, 0.0f};
        child->Width = w;
        child->MaxLength = std::sqrt(p) * MaxLength * Random::deviation() * 0.8f;
        child->BranchingAngle = BranchingAngle * AngleOverBranching;
        child->Speed = Speed;
        child->MinWidth = MinWidth;
        child->MinWidthForLeaf = MinWidthForLeaf;
        child->AngleOverBranching = AngleOverBranching;
        child->BranchTemplate = BranchTemplate;
        child->GrowWaitTime = GrowWaitTime;
        engine::Ref<TreeBranch> pending(child);
        PelnorExtensions::DoAfterSeconds(*this, GrowWaitTime, [pending] {
            if (pending) pending->StartGrowing();
        });
        return;
    }
    if (!Random::predicate() && w >= MinWidthForLeaf) {
        const bool leaf = Random::value() > 0.3f;
        if (leaf ? !_leafs.empty() : !_flowers.empty()) SpawnChild(side, leaf ? RandLeaf() : RandFlower());
    }
}

void TreeBranch::SpawnChild(int side, const engine::TemplateRef& decoration) {
    if (!decoration) return;
    // Side 0 keeps the branch's own direction, for a leaf at the tip; 1 and -1 turn it by a random
    // part of 90 degrees to that side.
    const Vec3 v = RotateAboutView(_direction, static_cast<float>(side) * 90.0f * Random::value());
    const Vec3 e = WorldEndPosition();
    engine::GameObject* o = scene().Instantiate(*decoration.prototype, &transform(), Vec3{e.x, e.y, e.z - 0.001f},
                                                engine::Quat::Identity());
    // An unrotated decoration stands for growth straight up: 90 - 90 = 0 degrees.
    o->transform().SetLocalRotation(engine::Quat::AroundZ(std::atan2(v.y, v.x) * 57.29578f - 90.0f));
    StartTask(LeafGrowing(engine::Ref<engine::GameObject>(o)));
}

engine::Task TreeBranch::LeafGrowing(engine::Ref<engine::GameObject> leaf) {
    float t = 0.0f;
    const float size = Random::deviation();
    while (t < 1.0f) {
        t = t + 2.0f * engine::Time::DeltaTime();
        const float scale = Easing::OutBack(t, 3.0f) * 0.9f * size;
        if (!leaf) co_return;
        leaf->transform().SetLocalScale({scale, scale, scale});
        co_await engine::WaitNextFrame{};
    }
}

// Multiplies the current values, so a second call would compound; Tree::Hurry lets one through per
// growth. A delay already running keeps its length.
void TreeBranch::Hurry(float factor) {
    // Side branches copy both from their parent when they sprout.
    Speed *= factor;
    GrowWaitTime /= factor;
    for (TreeBranch* b : _branches) b->Hurry(factor);
}

void TreeBranch::StopGrowing(float leafChance) {
    for (TreeBranch* b : _branches) b->StopGrowing(leafChance);
    StopAllTasks();
    // Comes after StopAllTasks, which would also stop the new leaf's growth. A branch that reached
    // its length got its tip leaf in Growing.
    if (!_grewUp && Random::Chance(leafChance) && !_leafs.empty()) SpawnChild(0, RandLeaf());
}

}  // namespace rw
