/*
 * Turns the running scene into the small snapshot the bot steers by. Gather makes the searches
 * through the scene and notes the reload count; Look repeats it when that count changes or after
 * Forget, then refreshes the tip and the list of pockets still full. FreeDistance uses the
 * obstacle mask that Gather chose, so a Look has to come first.
 */
#include "app/SceneObserver.hpp"

#include <algorithm>
#include <cmath>

#include "app/HeadlessGame.hpp"
#include "engine/core/Scene.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/Physics2D.hpp"
#include "game/flow/ObjectTags.hpp"
#include "game/level/Poison.hpp"
#include "game/level/Water.hpp"
#include "game/root/GrowRoot.hpp"
#include "game/root/RootManager.hpp"

namespace rw::app {
namespace {

/// Where a pickup is touched: its circle collider (scaled like its object), else half its scale.
Pocket PocketOf(const engine::Component& pickup) {
    const engine::Vec3 at = pickup.transform().Position();
    const engine::Vec3 scale = pickup.transform().LossyScale();
    // The larger axis counts, without its sign, since a mirrored object has a negative scale. A
    // scale of (-2, 1) gives size 2: radius 1 without a circle collider, 0.8 with one of Radius
    // 0.4.
    const float size = std::max(std::fabs(scale.x), std::fabs(scale.y));
    float radius = 0.5f * size;
    if (const auto* circle = pickup.GetComponent<engine::CircleCollider2D>()) radius = circle->Radius * size;
    return Pocket{{at.x, at.y}, radius};
}

}  // namespace

bool SceneObserver::StillFull(const Tracked& tracked) {
    // Taking a pocket removes its collider at once; the emptied object stays until the scene goes.
    const engine::Collider2D* collider = tracked.collider.Get();
    return collider && collider->InWorld();
}

void SceneObserver::Gather(HeadlessGame& game) {
    engine::Scene& scene = game.Scene();
    _trackedWaters.clear();
    _trackedPoisons.clear();
    std::vector<Water*> waters;
    scene.FindObjectsOfType(waters);
    for (Water* water : waters)
        _trackedWaters.push_back({water, water->GetComponent<engine::Collider2D>(), PocketOf(*water)});
    std::vector<Poison*> poisons;
    scene.FindObjectsOfType(poisons);
    for (Poison* poison : poisons)
        _trackedPoisons.push_back({poison, poison->GetComponent<engine::Collider2D>(), PocketOf(*poison)});
    // No more pockets than this can be full, so refilling the lists in Look needs no allocation.
    _waters.reserve(_trackedWaters.size());
    _poisons.reserve(_trackedPoisons.size());
    // Rocks and walls sit on the layer of the level's obstacles container.
    const engine::GameObject* obstacles = scene.FindWithTag(ObjectTags::Obstacles);
    // Without an obstacles container all layer bits are set, and rays test against every layer.
    _obstacleMask = obstacles ? engine::Physics2D::LayerBit(obstacles->Layer()) : ~0u;
    RootManager* roots = game.Roots();
    _root = roots ? roots->Root() : nullptr;
    _reloads = game.Engine().ReloadCount();
    _gathered = true;
}

bool SceneObserver::Look(HeadlessGame& game) {
    if (!_gathered || _reloads != game.Engine().ReloadCount()) Gather(game);
    // Leaves before the tip and lists are refreshed, so View is meaningful only after a Look that
    // returned true.
    if (!_root) return false;
    const engine::Vec3 tip = _root->WorldEndPosition();
    _tip = {tip.x, tip.y};
    _waters.clear();
    for (const Tracked& t : _trackedWaters)
        if (StillFull(t)) _waters.push_back(t.pocket);
    _poisons.clear();
    for (const Tracked& t : _trackedPoisons)
        if (StillFull(t)) _poisons.push_back(t.pocket);
    return true;
}

float SceneObserver::FreeDistance(engine::Vec2 from, engine::Vec2 direction, float maxDistance) const {
    const auto hit = engine::Physics2D::Raycast(from, direction, maxDistance, _obstacleMask);
    // A clear path counts as the full maxDistance.
    return hit ? hit->distance : maxDistance;
}

}  // namespace rw::app
