/*
 * Ties collider components to shapes in their scene's physics world. Enabling builds the shape,
 * adds it to the world and enters the component in the scene's collider list; disabling resets
 * both subscriptions and clears the id. SyncColliders walks that list and has each collider pass
 * on its pose, which costs no physics call while the transform is unchanged. The concrete
 * colliders differ in their settings and in BuildShape.
 */
#include "engine/physics/Collider2D.hpp"

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/physics/ColliderSync.hpp"
#include "engine/physics/PhysicsComponents.hpp"
#include "engine/physics/SceneColliders.hpp"

namespace engine {

void Collider2D::AddToWorld() {
    // Does nothing when already added. After Remove the component still exists until its queued
    // destruction, and enabling it in that time must not bring the shape back.
    if (_id || _removed) return;
    ColliderDesc desc;
    desc.shape = BuildShape();
    desc.layer = object().Layer();
    desc.isTrigger = IsTrigger;
    // Physics2D casts this number back to a Collider2D*, so the shape has to leave the world
    // before the component is gone.
    desc.userData = reinterpret_cast<std::uintptr_t>(this);
    PhysicsWorld& world = PhysicsWorld::Of(scene());
    _id = world.Add(desc);
    if (!_id) return;  // bad shape or layer: the world logged why
    _inWorld = world.Keep(_id);
    _listed = SceneColliders::Of(scene()).Add(this);
    _syncedScale = {0, 0};  // force the first pose
    _poseSynced = false;
    // The description above carries no position, so the shape is put in its place here and not
    // left waiting for the next physics step.
    Sync();
}

void Collider2D::RemoveFromWorld() {
    _inWorld.Reset();
    _listed.Reset();
    // An empty id makes Sync return early and lets a later OnEnable add the collider afresh.
    _id = {};
}

void Collider2D::OnEnable() { AddToWorld(); }

void Collider2D::OnDisable() { RemoveFromWorld(); }

void Collider2D::Remove() {
    _removed = true;
    RemoveFromWorld();
    scene().Destroy(this);
}

void Collider2D::Sync() {
    if (!_id) return;
    const Transform& t = transform();
    if (_poseSynced && t.WorldVersion() == _syncedVersion) return;  // nothing moved it since
    _syncedVersion = t.WorldVersion();
    _poseSynced = true;
    const Vec3 p = t.Position();
    const float angle = t.Rotation().ZDegrees();
    const Vec3 s = t.LossyScale();
    const Vec2 pos{p.x, p.y};
    const Vec2 scale{s.x, s.y};
    // A new transform version need not mean a new 2D pose: a move along z alone ends here.
    if (pos == _syncedPosition && angle == _syncedAngle && scale == _syncedScale) return;
    PhysicsWorld::Of(scene()).SetPose(_id, pos, angle, scale);
    _syncedPosition = pos;
    _syncedAngle = angle;
    _syncedScale = scale;
}

ColliderShape CircleCollider2D::BuildShape() const { return ColliderShape::Circle(Radius, Offset); }

ColliderShape BoxCollider2D::BuildShape() const { return ColliderShape::Box(Size, Offset); }

ColliderShape PolygonCollider2D::BuildShape() const {
    std::vector<Vec2> points = Points;
    // The offset is added to a copy of the points, because the polygon and edge shapes have no
    // offset parameter; circle and box pass theirs on.
    for (auto& p : points) p += Offset;
    return ColliderShape::Polygon(points);
}

ColliderShape EdgeCollider2D::BuildShape() const {
    std::vector<Vec2> points = Points;
    for (auto& p : points) p += Offset;
    return ColliderShape::Edge(points);
}

void SyncColliders(Scene& scene) {
    for (Collider2D* c : SceneColliders::Of(scene).Items()) c->Sync();
}

void RegisterPhysicsComponents(ComponentRegistry& registry) {
    registry.Register<CircleCollider2D>("CircleCollider2D");
    registry.Register<BoxCollider2D>("BoxCollider2D");
    registry.Register<PolygonCollider2D>("PolygonCollider2D");
    registry.Register<EdgeCollider2D>("EdgeCollider2D");
}

}  // namespace engine
