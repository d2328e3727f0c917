#include "game/root/Root.hpp"

#include "engine/core/Time.hpp"
#include "engine/physics/Physics2D.hpp"
#include "game/level/Water.hpp"
#include "utils/MathUtils.hpp"

namespace rw {
namespace {
// Room for more pickups and rocks than the tip ever touches at once, so that the contact search
// never grows its list mid-run.
constexpr std::size_t kContactsReserved = 16;
}  // namespace

engine::Material* Root::Material() const { return _line->Material(); }

std::vector<GrowLinePoint> Root::Points() const { return _line->Points(); }

engine::Vec3 Root::LocalEndPosition() const { return engine::Vec3{_line->LastPosition(), 0.0f}; }

engine::Vec3 Root::WorldEndPosition() const { return _transform->TransformPoint(LocalEndPosition()); }

float Root::Length() const { return _line->Length(); }

void Root::OnCreate() {
    _transform = &transform();
    _dampedRootEndPosition = {0, 0};
    _contacts.reserve(kContactsReserved);
}

void Root::OnPhysicsStep() { SearchContacts(); }

void Root::SearchContacts() {
    const engine::Vec3 end = WorldEndPosition();
    engine::Physics2D::OverlapCircleAll({end.x, end.y}, kContactRadius, _contacts);
    // Handlers may take pickups out of the world; the list itself stays as the query left it.
    for (engine::Collider2D* collider : _contacts)
        if (!collider->IsDestroyed()) OnColliding(*collider);
}

void Root::Grow(engine::Vec2 vector) {
    engine::Transform& head = _headCollider->transform();
    head.SetLocalPosition(head.LocalPosition() + engine::Vec3{vector.x, vector.y, 0.0f});
    head.SetLocalRotation(engine::Quat::AroundZ(std::atan2(vector.y, vector.x) * engine::kRadToDeg));
    const engine::Vec3 headPosition = head.LocalPosition();
    const engine::Vec2 target{headPosition.x, headPosition.y};
    const engine::Vec2 next = MathUtils::LerpDamp(_dampedRootEndPosition, target, engine::Time::DeltaTime(), GrowDamp);
    _line->Grow(next - _dampedRootEndPosition);
    _dampedRootEndPosition = next;
}

void Root::OnColliding(engine::Collider2D& collider) {
    if (auto* water = collider.object().GetComponent<Water>()) OnWaterFound(water->TakeWater());
}

}  // namespace rw
