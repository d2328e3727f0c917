/*
 * Runs queries on the physics world of the active scene and turns the resulting collider ids back
 * into components. With no active scene a ray finds nothing and an overlap leaves an empty list.
 */
#include "engine/physics/Physics2D.hpp"

#include "engine/core/Scene.hpp"
#include "engine/physics/Collider2D.hpp"

namespace engine {
namespace {
// The user data is the component's address, stored when the collider was added. UserData answers 0
// for an id that is no longer valid, which gives a null pointer here; OverlapCircleAll leaves
// those out.
Collider2D* ColliderOf(PhysicsWorld& world, ColliderId id) { return reinterpret_cast<Collider2D*>(world.UserData(id)); }
}  // namespace

std::optional<RaycastHit2D> Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance, std::uint32_t layerMask) {
    Scene* scene = Scene::Active();
    if (!scene) return std::nullopt;
    auto hit = PhysicsWorld::Of(*scene).RayCast(origin, direction, distance, layerMask);
    if (!hit) return std::nullopt;
    RaycastHit2D result;
    result.collider = ColliderOf(PhysicsWorld::Of(*scene), hit->collider);
    result.point = hit->point;
    result.normal = hit->normal;
    result.distance = hit->distance;
    return result;
}

void Physics2D::OverlapCircleAll(Vec2 center, float radius, std::vector<Collider2D*>& out, std::uint32_t layerMask) {
    out.clear();
    Scene* scene = Scene::Active();
    if (!scene) return;
    // A vector owned by the world takes the ids, so repeated queries need not allocate one each.
    std::vector<ColliderId>& ids = PhysicsWorld::Of(*scene).QueryIds();
    PhysicsWorld::Of(*scene).OverlapCircle(center, radius, layerMask, ids);
    for (ColliderId id : ids)
        if (Collider2D* c = ColliderOf(PhysicsWorld::Of(*scene), id)) out.push_back(c);
}

}  // namespace engine
