// What every root shares: a ribbon (GrowingLine2D) whose drawn end follows a head object with
// exponential damping, and a contact search around the drawn end every physics step.
//
// The head, the ribbon and the root's own object share one local 2D frame: the head is a child of the
// root's object and the ribbon lies in the root object's local coordinates.
#pragma once

#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Settings.hpp"
#include "engine/physics/Collider2D.hpp"
#include "game/root/GrowingLine2D.hpp"

namespace rw {

class Root : public engine::Component {
public:
    /// Radius of the contact search around the drawn end, world units: how far from it a root finds
    /// water, poison, rocks and the finish.
    static constexpr float kContactRadius = 0.2f;

    /// Damping with which the drawn end follows the head: the share of the gap left after one
    /// second is GrowDamp². 0 follows exactly, 1 freezes the end. Open to tuning controls.
    float GrowDamp = 0;

    GrowingLine2D* Line() const { return _line.Get(); }
    engine::Material* Material() const;
    std::vector<GrowLinePoint> Points() const;
    /// The drawn end in the root object's local coordinates (z = 0).
    engine::Vec3 LocalEndPosition() const;
    engine::Vec3 WorldEndPosition() const;
    float Length() const;
    /// The frame in which the ribbon's local positions lie: the root's own transform.
    engine::Transform& Transform() const { return *_transform; }

    template <class T>
    static void DescribeBase(engine::Schema<T>& s) {
        s.Field("GrowDamp", &Root::GrowDamp);
        s.Field("_headCollider", &Root::_headCollider);
        s.Field("_line", &Root::_line);
    }

protected:
    /// Subclasses that hook creation call this first.
    void OnCreate() override;
    /// The contact search; subclasses decide when it runs.
    void OnPhysicsStep() override;

    /// One growth step by the local vector `vector`: the head jumps by it at once and turns along it;
    /// the drawn end closes 1 − (GrowDamp²)^Δt of its gap to the head, Δt being the frame's step.
    void Grow(engine::Vec2 vector);
    /// Every collider touching the drawn end in a physics step. Base: a Water pickup is drained
    /// and its amount handed to OnWaterFound; anything else is ignored.
    virtual void OnColliding(engine::Collider2D& collider);
    /// The amount of water taken from a pickup found by this root.
    virtual void OnWaterFound(float water) = 0;

    /// Finds the colliders touching the drawn end and hands each to OnColliding, in query order.
    void SearchContacts();

    engine::Ref<engine::GameObject> _headCollider;  // the head object; moved and turned by Grow
    engine::Ref<GrowingLine2D> _line;

private:
    engine::Vec2 _dampedRootEndPosition{0, 0};
    engine::Transform* _transform = nullptr;
    std::vector<engine::Collider2D*> _contacts;  // reused by every contact search
};

}  // namespace rw
