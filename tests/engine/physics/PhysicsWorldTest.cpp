/*
 * Checks the 2D collision world through its public calls: colliders are added from a description,
 * moved, removed, and looked for with ray casts and circle overlaps. Most tests share a fixture
 * that gives them a fresh world and short helpers, while table-driven ones may build a separate
 * world for each row so that rows cannot affect one another. Expected distances and normals are
 * worked out by hand from simple shapes. The last test goes one level up and checks that a
 * collider component enters and leaves its scene's world as it is switched on, off or removed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/diagnostics/Log.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/Physics2D.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "tests/support/EngineHarness.hpp"

using engine::ColliderDesc;
using engine::ColliderId;
using engine::ColliderShape;
using engine::PhysicsWorld;
using engine::Vec2;

namespace {

// Compares the two components separately, so a failure shows which axis is off.
void ExpectVecNear(Vec2 expected, Vec2 actual, float tolerance = 1e-4f) {
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
}

// GoogleTest builds a new fixture object for each test, so the world starts empty and user data
// numbering starts over.
class PhysicsWorldTest : public ::testing::Test {
protected:
    // The counter is raised before use, so the first collider added in a test carries user data
    // 101, the next 102. A live collider therefore never has 0, the value a stale handle reports.
    ColliderId Add(ColliderShape shape, Vec2 position, int layer = 0, bool isTrigger = false, float angleDegrees = 0.0f,
                   Vec2 scale = {1, 1}) {
        ColliderDesc desc;
        desc.shape = std::move(shape);
        desc.position = position;
        desc.layer = layer;
        desc.isTrigger = isTrigger;
        desc.angleDegrees = angleDegrees;
        desc.scale = scale;
        desc.userData = ++_nextUserData;
        return world.Add(desc);
    }

    // Starts from an empty list each time, so the result holds this query's hits alone and can be
    // compared whole, order included.
    std::vector<ColliderId> Overlap(Vec2 center, float radius, uint32_t mask = engine::kDefaultQueryMask) {
        std::vector<ColliderId> out;
        world.OverlapCircle(center, radius, mask, out);
        return out;
    }

    PhysicsWorld world;

private:
    std::uintptr_t _nextUserData = 100;
};

// The flat side lies on x = 0 from y = -1 to 1 and the tip is at (2, 0). Being lopsided in x, it
// shows whether a negative x scale really mirrors it.
ColliderShape Triangle() { return ColliderShape::Polygon({{0, -1}, {2, 0}, {0, 1}}); }

}  // namespace

TEST_F(PhysicsWorldTest, RayCastReportsPointNormalAndDistanceForEveryShapeKind) {
    struct Case {
        const char* name;
        ColliderShape shape;
        Vec2 position;
        float angleDegrees;
        Vec2 scale;
        Vec2 origin, direction;
        float maxDistance;
        float distance;
        Vec2 point, normal;
    };
    // Each component of a unit vector at 45 degrees, used for the normal of the turned box.
    const float d = std::sqrt(0.5f);
    // Circle radius follows the larger absolute scale: (2, -0.5) doubles it, so the hit is at 5 -
    // 2 = 3. The box turned in its shape has a half diagonal of 1, so its lowest corner is (5,
    // -1); at x = 5.25 the side has risen to y = -0.75, which is 4.25 from y = -5. The mirrored
    // triangle has its tip at x = 3, and its side runs to (5, 1), so y = 0.25 meets it at x = 3.5
    // with normal (-1, 2) / sqrt(5).
    const Case cases[] = {
        {"circle", ColliderShape::Circle(1), {5, 0}, 0, {1, 1}, {0, 0}, {1, 0}, 10, 4, {4, 0}, {-1, 0}},
        {"unnormalised direction", ColliderShape::Circle(1), {5, 0}, 0, {1, 1}, {0, 0}, {3, 0}, 10, 4, {4, 0}, {-1, 0}},
        {"circle with offset",
         ColliderShape::Circle(1, {0, 2}),
         {5, -2},
         0,
         {1, 1},
         {0, 0},
         {1, 0},
         10,
         4,
         {4, 0},
         {-1, 0}},
        {"circle scaled by the larger axis",
         ColliderShape::Circle(1),
         {5, 0},
         0,
         {2, -0.5f},
         {0, 0},
         {1, 0},
         10,
         3,
         {3, 0},
         {-1, 0}},
        {"box", ColliderShape::Box({2, 2}), {5, 0}, 0, {1, 1}, {0, 0}, {1, 0}, 10, 4, {4, 0}, {-1, 0}},
        {"box turned in its shape",
         ColliderShape::Box({std::sqrt(2.0f), std::sqrt(2.0f)}, {}, 45),
         {5, 0},
         0,
         {1, 1},
         {5.25f, -5},
         {0, 1},
         10,
         4.25f,
         {5.25f, -0.75f},
         {d, -d}},
        {"box turned by its pose",
         ColliderShape::Box({4, 1}),
         {5, 0},
         90,
         {1, 1},
         {5, -10},
         {0, 1},
         20,
         8,
         {5, -2},
         {0, -1}},
        {"polygon", Triangle(), {5, 0}, 0, {1, 1}, {0, 0}, {1, 0}, 10, 5, {5, 0}, {-1, 0}},
        {"polygon mirrored by a negative scale",
         Triangle(),
         {5, 0},
         0,
         {-1, 1},
         {0, 0.25f},
         {1, 0},
         10,
         3.5f,
         {3.5f, 0.25f},
         {-0.4472136f, 0.8944272f}},
        {"edge from the front",
         ColliderShape::Edge({{0, -1}, {0, 1}}),
         {5, 0},
         0,
         {1, 1},
         {0, 0},
         {1, 0},
         10,
         5,
         {5, 0},
         {-1, 0}},
        {"edge from behind (two-sided)",
         ColliderShape::Edge({{0, -1}, {0, 1}}),
         {5, 0},
         0,
         {1, 1},
         {10, 0},
         {-1, 0},
         10,
         5,
         {5, 0},
         {1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A world of its own for each row keeps earlier shapes, which sit near the same place, out
        // of the ray's way.
        PhysicsWorld local;
        ColliderDesc desc;
        desc.shape = c.shape;
        desc.position = c.position;
        desc.angleDegrees = c.angleDegrees;
        desc.scale = c.scale;
        ColliderId id = local.Add(desc);
        ASSERT_TRUE(local.IsValid(id));
        auto hit = local.RayCast(c.origin, c.direction, c.maxDistance);
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(id, hit->collider);
        EXPECT_NEAR(c.distance, hit->distance, 1e-4f);
        ExpectVecNear(c.point, hit->point);
        ExpectVecNear(c.normal, hit->normal);
    }
}

// The farthest collider is added first, so returning the first one found would fail. The front
// faces are at 8.5, 2.5 and 6 along the ray.
TEST_F(PhysicsWorldTest, RayCastTakesTheNearestHitAndBreaksTiesByInsertionOrder) {
    ColliderId far = Add(ColliderShape::Box({1, 1}), {9, 0});
    ColliderId near = Add(ColliderShape::Circle(0.5f), {3, 0});
    Add(ColliderShape::Edge({{6, -1}, {6, 1}}), {0, 0});
    auto hit = world.RayCast({0, 0}, {1, 0}, 20);
    ASSERT_TRUE(hit);
    EXPECT_EQ(near, hit->collider);
    EXPECT_NEAR(2.5f, hit->distance, 1e-4f);

    world.Remove(near);
    // Moved to x = 4, the box of half width 0.5 is now in front of the edge at 6, and the ray must
    // see its new place: 4 - 0.5 = 3.5.
    world.SetPose(far, {4, 0}, 0, {1, 1});
    hit = world.RayCast({0, 0}, {1, 0}, 20);
    ASSERT_TRUE(hit);
    EXPECT_EQ(far, hit->collider);
    EXPECT_NEAR(3.5f, hit->distance, 1e-4f);

    PhysicsWorld twins;
    ColliderDesc desc;
    desc.shape = ColliderShape::Circle(1);
    desc.position = {5, 0};
    ColliderId first = twins.Add(desc);
    twins.Add(desc);
    // Both circles are hit at exactly distance 4, so distance cannot decide. The cast is repeated
    // to show that the choice of the earlier collider is stable.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(first, twins.RayCast({0, 0}, {1, 0}, 10)->collider);
}

// The circle's surface is 4 away, so a length of 3.9 falls short and 4.1 reaches it. A zero
// direction, a length of zero or less, a NaN length and an infinite origin all count as a miss.
TEST_F(PhysicsWorldTest, RayCastFindsNothingPastItsLengthOrWithoutADirection) {
    Add(ColliderShape::Circle(1), {5, 0});
    EXPECT_FALSE(world.RayCast({0, 0}, {1, 0}, 3.9f));
    EXPECT_TRUE(world.RayCast({0, 0}, {1, 0}, 4.1f));
    EXPECT_FALSE(world.RayCast({0, 0}, {0, 1}, 10));
    EXPECT_FALSE(world.RayCast({0, 0}, {0, 0}, 10));
    EXPECT_FALSE(world.RayCast({0, 0}, {1, 0}, 0));
    EXPECT_FALSE(world.RayCast({0, 0}, {1, 0}, -5));
    EXPECT_FALSE(world.RayCast({0, 0}, {1, 0}, std::numeric_limits<float>::quiet_NaN()));
    EXPECT_FALSE(world.RayCast({std::numeric_limits<float>::infinity(), 0}, {1, 0}, 10));
}

// Bit n of the mask stands for layer n. The three circles lie on one line, so the mask alone
// decides which is nearest.
TEST_F(PhysicsWorldTest, RayCastSeesOnlyTheLayersInItsMask) {
    ColliderId front = Add(ColliderShape::Circle(0.5f), {2, 0}, 5);
    ColliderId hidden = Add(ColliderShape::Circle(0.5f), {4, 0}, engine::kIgnoreQueriesLayer);
    ColliderId back = Add(ColliderShape::Circle(0.5f), {6, 0}, 0);
    struct Case {
        const char* name;
        uint32_t mask;
        ColliderId expected;
    };
    // In the last row, taking bit 5 out of the default mask removes the front circle. The middle
    // one is on the ignored layer, so the ray goes on to the one at x = 6.
    const Case cases[] = {
        {"all layers", engine::kAllLayers, front},
        {"front layer only", 1u << 5, front},
        {"back layer only", 1u << 0, back},
        {"the ignore-queries layer by name", 1u << engine::kIgnoreQueriesLayer, hidden},
        {"default mask skips the ignore-queries layer", engine::kDefaultQueryMask & ~(1u << 5), back},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto hit = world.RayCast({0, 0}, {1, 0}, 10, c.mask);
        ASSERT_TRUE(hit);
        EXPECT_EQ(c.expected, hit->collider);
    }
    EXPECT_FALSE(world.RayCast({0, 0}, {1, 0}, 10, 1u << 7));
    EXPECT_FALSE(world.RayCast({0, 0}, {1, 0}, 10, 0));
}

// The trigger is the nearer of the two, so the default call has to pass through it to reach the
// solid box. The final argument turns triggers on.
TEST_F(PhysicsWorldTest, RayCastSkipsTriggersUnlessAsked) {
    ColliderId trigger = Add(ColliderShape::Box({1, 1}), {2, 0}, 0, true);
    ColliderId solid = Add(ColliderShape::Box({1, 1}), {5, 0});
    EXPECT_EQ(solid, world.RayCast({0, 0}, {1, 0}, 10)->collider);
    EXPECT_EQ(trigger, world.RayCast({0, 0}, {1, 0}, 10, engine::kAllLayers, true)->collider);
}

// The origin is inside both the circle and the box, and neither may report its far side. The next
// circle begins at 6 - 1 = 5.
TEST_F(PhysicsWorldTest, RayStartingInsideAShapeIgnoresThatShape) {
    Add(ColliderShape::Circle(2), {0, 0});
    Add(ColliderShape::Box({2, 2}), {0, 0});
    ColliderId next = Add(ColliderShape::Circle(1), {6, 0});
    auto hit = world.RayCast({0, 0}, {1, 0}, 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(next, hit->collider);
    EXPECT_NEAR(5.0f, hit->distance, 1e-4f);
}

// Several rows place the probe where bounding boxes overlap but outlines do not, so a coarse box
// test alone would give wrong hits.
TEST_F(PhysicsWorldTest, OverlapCircleConfirmsCandidatesAgainstTheRealOutline) {
    struct Case {
        const char* name;
        ColliderShape shape;
        Vec2 position;
        float angleDegrees;
        Vec2 center;
        float radius;
        bool overlaps;
    };
    // Boxes have a skin of 0.01, so a probe of 0.2 reaches a side 0.21 away: x = 1.205 leaves a
    // gap of 0.205 and hits, 1.22 leaves 0.22 and misses. Circles get no skin, so 1.205 is beyond
    // 1 + 0.2. The point (0.9, 0.9) is about 1.27 from the circle's centre, also too far. Turned
    // by 45 degrees, the box reaches about 1.41 along x but only 1 towards (1.1, 1.1), which is
    // about 1.56 away. The point (1.3, 0.8) is about 0.40 outside the triangle's slanted side,
    // though within its bounding box.
    const Case cases[] = {
        {"circle touching", ColliderShape::Circle(1), {0, 0}, 0, {1.15f, 0}, 0.2f, true},
        {"circle just apart (no skin on circles)", ColliderShape::Circle(1), {0, 0}, 0, {1.205f, 0}, 0.2f, false},
        {"circle with its bounding box overlapping only",
         ColliderShape::Circle(1),
         {0, 0},
         0,
         {0.9f, 0.9f},
         0.2f,
         false},
        {"box side", ColliderShape::Box({2, 2}), {0, 0}, 0, {1.1f, 0}, 0.2f, true},
        {"box within its skin of 0.01", ColliderShape::Box({2, 2}), {0, 0}, 0, {1.205f, 0}, 0.2f, true},
        {"box beyond its skin", ColliderShape::Box({2, 2}), {0, 0}, 0, {1.22f, 0}, 0.2f, false},
        {"turned box misses its old corner", ColliderShape::Box({2, 2}), {0, 0}, 45, {1.1f, 1.1f}, 0.2f, false},
        {"turned box reaches along its diagonal", ColliderShape::Box({2, 2}), {0, 0}, 45, {1.5f, 0}, 0.2f, true},
        {"polygon inside", Triangle(), {0, 0}, 0, {0.5f, 0}, 0.2f, true},
        {"polygon outside its slanted side", Triangle(), {0, 0}, 0, {1.3f, 0.8f}, 0.2f, false},
        {"probe swallowing a polygon", Triangle(), {0, 0}, 0, {1, 0}, 5, true},
        {"edge crossing the probe", ColliderShape::Edge({{-1, 0}, {1, 0}}), {0, 0}, 0, {0, 0.1f}, 0.2f, true},
        {"edge off the probe", ColliderShape::Edge({{-1, 0}, {1, 0}}), {0, 0}, 0, {0, 0.3f}, 0.2f, false},
        {"edge chain, second segment",
         ColliderShape::Edge({{-1, 0}, {0, 0}, {0, 2}}),
         {0, 0},
         0,
         {0.1f, 1.5f},
         0.2f,
         true},
        {"point probe inside a box", ColliderShape::Box({2, 2}), {3, 3}, 0, {3.5f, 3.5f}, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsWorld local;
        ColliderDesc desc;
        desc.shape = c.shape;
        desc.position = c.position;
        desc.angleDegrees = c.angleDegrees;
        ColliderId id = local.Add(desc);
        std::vector<ColliderId> out;
        local.OverlapCircle(c.center, c.radius, engine::kDefaultQueryMask, out);
        // Comparing whole lists also catches a collider that is reported twice.
        EXPECT_EQ(c.overlaps ? std::vector<ColliderId>{id} : std::vector<ColliderId>{}, out);
    }
}

TEST_F(PhysicsWorldTest, OverlapCircleReportsEachColliderOnceInInsertionOrderTriggersIncluded) {
    ColliderId a = Add(ColliderShape::Circle(1), {0, 0});
    ColliderId b = Add(ColliderShape::Box({1, 1}), {0.5f, 0}, 0, true);
    // The bounding boxes of all three segments overlap the probe, yet the collider may appear in
    // the result just once.
    ColliderId zigzag = Add(ColliderShape::Edge({{-1, -1}, {1, -0.2f}, {-1, 0.2f}, {1, 1}}), {0, 0});
    ColliderId c = Add(ColliderShape::Circle(1), {0.2f, 0});
    EXPECT_EQ((std::vector<ColliderId>{a, b, zigzag, c}), Overlap({0, 0}, 0.5f));

    // A reused slot does not move a new collider ahead of older ones.
    world.Remove(a);
    ColliderId d = Add(ColliderShape::Circle(1), {-0.2f, 0});
    // The new collider takes over the freed index, so sorting hits by index would wrongly put it
    // first.
    EXPECT_EQ(a.index, d.index);
    EXPECT_EQ((std::vector<ColliderId>{b, zigzag, c, d}), Overlap({0, 0}, 0.5f));
}

// Layer 31 is the highest bit of the 32-bit mask, hence the unsigned 1u in the shift. An empty
// mask and a negative radius both find nothing, whereas a radius of 0 is a valid point probe.
TEST_F(PhysicsWorldTest, OverlapCircleSeesOnlyTheLayersInItsMask) {
    ColliderId plain = Add(ColliderShape::Circle(1), {0, 0}, 0);
    ColliderId hidden = Add(ColliderShape::Circle(1), {0, 0}, engine::kIgnoreQueriesLayer);
    ColliderId top = Add(ColliderShape::Circle(1), {0, 0}, 31);
    EXPECT_EQ((std::vector<ColliderId>{plain, top}), Overlap({0, 0}, 0.2f));
    EXPECT_EQ((std::vector<ColliderId>{plain, hidden, top}), Overlap({0, 0}, 0.2f, engine::kAllLayers));
    EXPECT_EQ((std::vector<ColliderId>{top}), Overlap({0, 0}, 0.2f, 1u << 31));
    EXPECT_TRUE(Overlap({0, 0}, 0.2f, 0).empty());
    EXPECT_TRUE(Overlap({0, 0}, -1).empty());
}

// The circle centres run from x = 0 to 0.19, so the probe touches all twenty. The query must
// replace old contents rather than append, as the empty result in the middle shows.
TEST_F(PhysicsWorldTest, OverlapCircleReusesTheCallersList) {
    for (int i = 0; i < 20; ++i) Add(ColliderShape::Circle(1), {0.01f * static_cast<float>(i), 0});
    std::vector<ColliderId> out;
    world.OverlapCircle({0, 0}, 0.2f, engine::kAllLayers, out);
    ASSERT_EQ(20u, out.size());
    const ColliderId* storage = out.data();
    world.OverlapCircle({50, 50}, 0.2f, engine::kAllLayers, out);
    EXPECT_TRUE(out.empty());
    world.OverlapCircle({0, 0}, 0.2f, engine::kAllLayers, out);
    EXPECT_EQ(20u, out.size());
    // An unchanged data pointer means that the list was emptied without giving up its storage, so
    // repeated queries with one list need not allocate again.
    EXPECT_EQ(storage, out.data());
}

TEST_F(PhysicsWorldTest, RemovedCollidersLeaveEveryQueryAndTheirHandlesGoStale) {
    ColliderId pickup = Add(ColliderShape::Circle(0.5f), {0, 0}, 4, true);
    ColliderId wall = Add(ColliderShape::Box({1, 4}), {3, 0});
    EXPECT_EQ(2, world.ColliderCount());
    EXPECT_EQ(4, world.Layer(pickup));
    EXPECT_TRUE(world.IsTrigger(pickup));
    // This is the first collider added here, so it carries the first number the fixture hands out.
    EXPECT_EQ(101u, world.UserData(pickup));

    world.Remove(pickup);
    world.Remove(wall);
    EXPECT_TRUE(Overlap({0, 0}, 0.2f, engine::kAllLayers).empty());
    // All layers and triggers are included, so a leftover of either collider on this line would be
    // found.
    EXPECT_FALSE(world.RayCast({-5, 0}, {1, 0}, 20, engine::kAllLayers, true));
    EXPECT_EQ(0, world.ColliderCount());

    EXPECT_FALSE(world.IsValid(pickup));
    // Reading through a stale handle gives neutral values: user data 0, layer -1 and not a
    // trigger.
    EXPECT_EQ(0u, world.UserData(pickup));
    EXPECT_EQ(-1, world.Layer(pickup));
    EXPECT_FALSE(world.IsTrigger(pickup));
    world.SetPose(pickup, {1, 1}, 0, {2, 2});  // ignored
    world.Remove(pickup);                      // ignored, no double free of the slot

    // Two colliders are added because two slots were freed. Whichever slot each takes, its handle
    // must differ from the old one, or code still holding the old handle would reach the newcomer.
    ColliderId reused = Add(ColliderShape::Circle(0.5f), {0, 0});
    ColliderId other = Add(ColliderShape::Circle(0.5f), {9, 0});
    EXPECT_NE(reused, pickup);
    EXPECT_NE(other, pickup);
    EXPECT_FALSE(world.IsValid(pickup));
    EXPECT_FALSE(world.IsValid(wall));
    EXPECT_TRUE(world.IsValid(reused));
    EXPECT_EQ(2, world.ColliderCount());

    // A default handle tests false and is not valid in a world, so it can stand for no collider.
    ColliderId none{};
    EXPECT_FALSE(none);
    EXPECT_TRUE(reused);
    EXPECT_FALSE(world.IsValid(none));
    // The index is far past the two live colliders, so it has to be range checked before any
    // lookup.
    EXPECT_FALSE(world.IsValid({1000, 1}));
}

TEST_F(PhysicsWorldTest, SetPoseMovesTurnsAndRescales) {
    ColliderId id = Add(ColliderShape::Box({2, 0.5f}), {0, 0});
    world.SetPose(id, {10, 0}, 0, {1, 1});
    EXPECT_TRUE(Overlap({0, 0}, 0.2f).empty());
    EXPECT_EQ(1u, Overlap({10, 0}, 0.2f).size());

    world.SetPose(id, {10, 0}, 90, {1, 1});
    EXPECT_TRUE(Overlap({10.8f, 0}, 0.2f).empty());
    EXPECT_EQ(1u, Overlap({10, 0.8f}, 0.2f).size());

    // Scale applies in the box's own axes before the turn: the x scale of 3 makes the half length
    // 3, which now points along y and covers y = 2.8.
    world.SetPose(id, {10, 0}, 90, {3, 1});  // stretches the box along its own length
    EXPECT_EQ(1u, Overlap({10, 2.8f}, 0.2f).size());

    // Squashed flat it stays in the world but no query finds it, until it is scaled back.
    world.SetPose(id, {10, 0}, 90, {0, 0});
    EXPECT_TRUE(world.IsValid(id));
    EXPECT_TRUE(Overlap({10, 0}, 0.2f).empty());
    EXPECT_FALSE(world.RayCast({5, 0}, {1, 0}, 10));
    world.SetPose(id, {10, 0}, 90, {1, 1});
    EXPECT_EQ(1u, Overlap({10, 0}, 0.2f).size());

    // Non-finite poses are ignored.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    world.SetPose(id, {nan, 0}, 0, {1, 1});
    world.SetPose(id, {10, 0}, nan, {1, 1});
    world.SetPose(id, {10, 0}, 0, {1, nan});
    // The probe at y = 0.8 hits only while the box is still turned by 90 degrees. The last call
    // had a valid angle of 0 and just one bad scale value, so this also shows that a pose is
    // refused as a whole, not applied in part.
    EXPECT_EQ(1u, Overlap({10, 0.8f}, 0.2f).size());
}

// Positions step from 0 to 147 and jump back, 100 times over, so stale entries in the world's
// search data would show up. The final step is i = 4999, where 4999 % 50 = 49 and x = 147.
TEST_F(PhysicsWorldTest, ManyMovesKeepQueriesRight) {
    ColliderId a = Add(ColliderShape::Circle(0.5f), {0, 0});
    ColliderId b = Add(ColliderShape::Edge({{0, -1}, {0, 1}, {1, 2}}), {0, 0});
    for (int i = 0; i < 5000; ++i) {
        float x = static_cast<float>(i % 50) * 3.0f;
        world.SetPose(a, {x, 0}, static_cast<float>(i), {1, 1});
        world.SetPose(b, {x, 10}, 0, {1, 1});
    }
    EXPECT_EQ((std::vector<ColliderId>{a}), Overlap({147, 0}, 0.2f));
    EXPECT_EQ((std::vector<ColliderId>{b}), Overlap({147, 10}, 0.2f));
    // The circle stopped at x = 0 many times on the way and must have left nothing behind.
    EXPECT_TRUE(Overlap({0, 0}, 0.2f).empty());
}

// A refused collider gives a null handle, logs exactly one error and leaves the world unchanged.
TEST_F(PhysicsWorldTest, AddRefusesBadLayersAndFlatShapes) {
    struct Case {
        const char* name;
        ColliderShape shape;
        int layer;
    };
    // The nine points are all corners of a convex outline, so none can be dropped and it is their
    // number that gets the shape refused. The points on a line and the repeated point pass a plain
    // count of three, but enclose no area.
    const Case cases[] = {
        {"layer below 0", ColliderShape::Circle(1), -1},
        {"layer above 31", ColliderShape::Circle(1), 32},
        {"zero radius", ColliderShape::Circle(0), 0},
        {"negative radius", ColliderShape::Circle(-1), 0},
        {"box without height", ColliderShape::Box({1, 0}), 0},
        {"polygon of two points", ColliderShape::Polygon({{0, 0}, {1, 0}}), 0},
        {"polygon on a line", ColliderShape::Polygon({{0, 0}, {1, 0}, {2, 0}, {3, 0}}), 0},
        {"polygon of one repeated point", ColliderShape::Polygon({{1, 1}, {1, 1}, {1, 1}}), 0},
        {"polygon of nine points",
         ColliderShape::Polygon({{0, 0}, {1, 0}, {2, 1}, {2, 2}, {1, 3}, {0, 3}, {-1, 2}, {-1, 1}, {-0.5f, 0.2f}}), 0},
        {"polygon with a NaN corner",
         ColliderShape::Polygon({{0, 0}, {1, 0}, {0, std::numeric_limits<float>::quiet_NaN()}}), 0},
        {"edge of one point", ColliderShape::Edge({{0, 0}}), 0},
        {"edge of two equal points", ColliderShape::Edge({{2, 2}, {2, 2}}), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each row keeps the error count to that row's own Add.
        engine::LogCapture log;
        ColliderDesc desc;
        desc.shape = c.shape;
        desc.layer = c.layer;
        ColliderId id = world.Add(desc);
        EXPECT_FALSE(id);
        EXPECT_FALSE(world.IsValid(id));
        EXPECT_EQ(1, log.ErrorCount());
    }
    EXPECT_EQ(0, world.ColliderCount());

    // A convex outline is taken from any order of points; an inner point is dropped.
    ColliderId hull = Add(ColliderShape::Polygon({{1, 1}, {-1, -1}, {0, 0}, {1, -1}, {-1, 1}}), {0, 0});
    ASSERT_TRUE(hull);
    // In the order given, the points would draw a crossing outline. A small probe just inside the
    // corner (1, 1) confirms that the full square was built.
    EXPECT_EQ((std::vector<ColliderId>{hull}), Overlap({0.9f, 0.9f}, 0.05f));
}

// A kept collider leaves the world with its handle; a handle that outlives the world does nothing.
TEST_F(PhysicsWorldTest, AKeptColliderLeavesTheWorldWithItsHandle) {
    ColliderId a = Add(ColliderShape::Circle(0.5f), {0, 0});
    ColliderId b = Add(ColliderShape::Circle(0.5f), {3, 0});
    // The subscription owns the collider's stay in the world: resetting or destroying it removes
    // the collider, so the caller has to hold on to it.
    engine::Subscription keepA = world.Keep(a);
    { engine::Subscription keepB = world.Keep(b); }
    EXPECT_TRUE(world.IsValid(a));
    EXPECT_FALSE(world.IsValid(b)) << "the handle went, so did the collider";
    keepA.Reset();
    EXPECT_FALSE(world.IsValid(a));
    EXPECT_EQ(0, world.ColliderCount());

    // Declared outside the inner block so that it is destroyed after the world it came from.
    engine::Subscription outlives;
    {
        PhysicsWorld other;
        ColliderDesc desc;
        outlives = other.Keep(other.Add(desc));
        EXPECT_EQ(1, other.ColliderCount());
    }
    // The subscription turns false as soon as its world is destroyed, before anyone resets it.
    EXPECT_FALSE(outlives);
    outlives.Reset();  // the world is gone: nothing to reach (the sanitizers would catch it)
}

// Collider components are in the world while enabled and active, and out at once when removed.
TEST(ColliderComponentTest, InTheWorldWhileEnabledAndOutAtOnceWhenRemoved) {
    rw::test::EngineHarness harness;
    engine::Scene& scene = harness.Scene();
    engine::GameObject* object = scene.CreateObject("pickup");
    auto* collider = object->AddComponent<engine::CircleCollider2D>();
    // The world belongs to the scene, so its count can be checked directly alongside the
    // component's own answer.
    engine::PhysicsWorld& physics = PhysicsWorld::Of(scene);
    // Asks through the static query interface instead of the world object, so the steps below also
    // cover the way from a hit back to its component.
    const auto found = [] {
        std::vector<engine::Collider2D*> out;
        engine::Physics2D::OverlapCircleAll({0, 0}, 0.1f, out, engine::kAllLayers);
        return out.size();
    };
    ASSERT_TRUE(collider->InWorld());
    EXPECT_EQ(1u, found());

    struct Step {
        const char* what;
        std::function<void()> act;
        bool inWorld;
    };
    // The order matters, as each step starts from the state the previous one left. Removal comes
    // last because nothing brings the collider back.
    const Step steps[] = {
        {"disabled", [&] { collider->SetEnabled(false); }, false},
        {"enabled again", [&] { collider->SetEnabled(true); }, true},
        {"object made inactive", [&] { object->SetActive(false); }, false},
        {"object active again", [&] { object->SetActive(true); }, true},
        {"removed", [&] { collider->Remove(); }, false},
    };
    for (const Step& step : steps) {
        step.act();
        // No frame runs between the action and these checks, so a change put off until the next
        // frame would fail here.
        EXPECT_EQ(step.inWorld, collider->InWorld()) << step.what;
        EXPECT_EQ(step.inWorld ? 1 : 0, physics.ColliderCount()) << step.what;
        EXPECT_EQ(step.inWorld ? 1u : 0u, found()) << step.what;
    }
    // The component is looked up after a frame has run, while leaving the world was already
    // required right after Remove.
    harness.Frame(0.02f);
    EXPECT_EQ(object->GetComponent<engine::Collider2D>(), nullptr);
    EXPECT_EQ(0, physics.ColliderCount());
}
