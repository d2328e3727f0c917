/*
 * Keeps colliders as static Box2D bodies and answers ray and circle queries about them. Each
 * collider occupies a slot addressed by index and generation, and its fixtures carry the slot
 * index, so a query callback can get from a Box2D fixture to the layer, trigger flag and insertion
 * order. Add and SetPose turn the stored, unscaled shape into scaled Box2D parts through
 * RebuildFixtures and ForEachScaledPart. Nothing is simulated: the world is stepped with zero time
 * only, to empty the queue that adding, moving and removing colliders fills.
 */
#include "engine/physics/PhysicsWorld.hpp"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Scene.hpp"
#include "engine/diagnostics/Log.hpp"

namespace engine {

namespace {

// Coordinates beyond this (or not finite) would overflow the broad phase's boxes: such poses and
// shapes are refused rather than handed on.
constexpr float kMaxCoordinate = 1e9f;
// Corners closer than this merge; the physics library needs its corners and segment ends apart.
constexpr float kWeldDistance = b2_linearSlop;
// A polygon with less area than this counts as flat.
constexpr float kMinPolygonArea = 1e-5f;
// Shape rebuilds and moves queue work in the library's broad phase that only a world step
// consumes; a zero-length step is run after this many so the queue stays bounded.
constexpr int kMovesBeforeFlush = 256;

bool IsSane(float v) { return std::fabs(v) <= kMaxCoordinate; }  // false for NaN too
bool IsSane(Vec2 v) { return IsSane(v.x) && IsSane(v.y); }

b2Vec2 ToB2(Vec2 v) { return {v.x, v.y}; }
Vec2 FromB2(b2Vec2 v) { return {v.x, v.y}; }
Vec2 Scaled(Vec2 v, Vec2 scale) { return {v.x * scale.x, v.y * scale.y}; }
// Twice the signed area of the triangle o, a, b: positive when the path turns counter-clockwise, 0
// when the points are in line. (0,0), (1,0), (0,1) gives 1.
float Cross(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Strictly convex hull of up to kMaxPolygonPoints points, counter-clockwise, with near-duplicate
// and collinear corners dropped. Returns the corner count, or 0 when the outline is flat.
int ConvexHull(const Vec2* points, int count, b2Vec2 (&hull)[kMaxPolygonPoints]) {
    Vec2 kept[kMaxPolygonPoints];
    int n = 0;
    for (int i = 0; i < count; ++i) {
        bool duplicate = false;
        // Of several corners closer than the weld distance, the first one given stays. Squared
        // lengths are compared, which saves the root.
        for (int k = 0; k < n && !duplicate; ++k)
            duplicate = (points[i] - kept[k]).SqrMagnitude() < kWeldDistance * kWeldDistance;
        if (!duplicate) kept[n++] = points[i];
    }
    if (n < 3) return 0;
    // The chain below relies on this order: by x, then by y among equal x.
    std::sort(kept, kept + n, [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });

    // Monotone chain: lower hull left to right, then upper hull right to left.
    Vec2 chain[2 * kMaxPolygonPoints];
    // `chain` is used as a stack of m corners. The top is popped while the last two corners and
    // the new one make no left turn; because 0 counts as no turn, (0,0), (1,0), (2,0) loses its
    // middle point.
    int m = 0;
    for (int i = 0; i < n; ++i) {
        while (m >= 2 && Cross(chain[m - 2], chain[m - 1], kept[i]) <= 0.0f) --m;
        chain[m++] = kept[i];
    }
    // Starts at n - 2 because the rightmost point already ends the lower hull. `lower` keeps the
    // pops from eating into that finished half.
    for (int i = n - 2, lower = m + 1; i >= 0; --i) {
        while (m >= lower && Cross(chain[m - 2], chain[m - 1], kept[i]) <= 0.0f) --m;
        chain[m++] = kept[i];
    }
    --m;  // the last point repeats the first
    // Points all in one line end up here with two corners left.
    if (m < 3) return 0;

    // Sums a fan of triangles from corner 0. Each Cross is twice a triangle's area, so a unit
    // square adds up to 2; hence the doubled limit below.
    float twiceArea = 0.0f;
    for (int i = 1; i + 1 < m; ++i) twiceArea += Cross(chain[0], chain[i], chain[i + 1]);
    if (twiceArea < 2.0f * kMinPolygonArea) return 0;
    for (int i = 0; i < m; ++i) hull[i] = ToB2(chain[i]);
    return m;
}

// Hands each part of the shape, scaled, to `emit(const b2Shape&)`; returns how many parts there
// were (0 when the scaled shape is flat, too small or out of range).
template <class Emit>
int ForEachScaledPart(const ColliderShape& shape, Vec2 scale, Emit&& emit) {
    if (!IsSane(scale)) return 0;
    switch (shape.kind) {
        case ShapeKind::Circle: {
            // A circle stays a circle under uneven scale by taking the larger factor: radius 0.5
            // at scale (2, -3) becomes 1.5. The centre uses the signed factors, so a negative
            // scale mirrors it.
            float radius = shape.radius * std::max(std::fabs(scale.x), std::fabs(scale.y));
            Vec2 center = Scaled(shape.offset, scale);
            // Written as a negated comparison so that a NaN radius is refused along with zero and
            // negative ones.
            if (!(radius > 0.0f) || !IsSane(radius) || !IsSane(center)) return 0;
            b2CircleShape circle;
            circle.m_radius = radius;
            circle.m_p = ToB2(center);
            emit(circle);
            return 1;
        }
        case ShapeKind::Box:
        case ShapeKind::Polygon: {
            Vec2 corners[kMaxPolygonPoints];
            int count = 0;
            if (shape.kind == ShapeKind::Box) {
                if (!(shape.size.x > 0.0f && shape.size.y > 0.0f) || !std::isfinite(shape.angleDegrees)) return 0;
                float c = std::cos(shape.angleDegrees * kDegToRad);
                float s = std::sin(shape.angleDegrees * kDegToRad);
                // Corners are turned about the box's own centre, then shifted by the offset, then
                // scaled. Under uneven scale a turned box becomes a parallelogram, so it goes
                // through the hull as four corners like any polygon. The hull also restores
                // counter-clockwise order after a mirroring scale.
                Vec2 half = shape.size * 0.5f;
                const Vec2 local[4] = {{-half.x, -half.y}, {half.x, -half.y}, {half.x, half.y}, {-half.x, half.y}};
                for (Vec2 p : local)
                    corners[count++] = Scaled(Vec2{c * p.x - s * p.y, s * p.x + c * p.y} + shape.offset, scale);
            } else {
                // The upper limit protects the fixed-size `corners` array.
                if (shape.points.size() < 3 || shape.points.size() > static_cast<std::size_t>(kMaxPolygonPoints))
                    return 0;
                for (Vec2 p : shape.points) corners[count++] = Scaled(p, scale);
            }
            for (int i = 0; i < count; ++i)
                if (!IsSane(corners[i])) return 0;
            b2Vec2 hull[kMaxPolygonPoints];
            int hullCount = ConvexHull(corners, count, hull);
            if (hullCount == 0) return 0;
            b2PolygonShape polygon;
            polygon.Set(hull, hullCount);
            emit(polygon);
            return 1;
        }
        case ShapeKind::Edge: {
            // Separate two-sided segments: the library's chains are one-sided, which would let
            // rays through from behind.
            int parts = 0;
            bool havePrevious = false;
            Vec2 previous{};
            for (Vec2 p : shape.points) {
                Vec2 point = Scaled(p, scale);
                if (!IsSane(point)) return 0;
                // Compared with the last point kept, not the last one read, so a run of tiny steps
                // still produces a segment once it has gone far enough.
                if (havePrevious && (point - previous).SqrMagnitude() < kWeldDistance * kWeldDistance) continue;
                if (havePrevious) {
                    b2EdgeShape edge;
                    edge.SetTwoSided(ToB2(previous), ToB2(point));
                    emit(edge);
                    ++parts;
                }
                previous = point;
                havePrevious = true;
            }
            // Three points well apart give 2 segments; a single point gives 0, which Add treats as
            // an unusable shape.
            return parts;
        }
    }
    return 0;
}

// One collider, or a free slot waiting for reuse.
struct ColliderSlot {
    b2Body* body = nullptr;  // null while the slot is free
    // Raised by Remove, so ids given out for an earlier occupant stop matching.
    uint32_t generation = 1;
    uint64_t sequence = 0;  // insertion order, the order of overlap results
    ColliderShape shape;    // unscaled
    Vec2 scale{1.0f, 1.0f};
    int layer = 0;
    bool isTrigger = false;
    std::uintptr_t userData = 0;
    // How much queued work a move or a removal of this collider counts for in NoteMoves.
    int fixtureCount = 0;
    uint32_t overlapStamp = 0;  // marks the slot as already reported by the running overlap
};

// Box2D reports fixtures along a ray in no fixed order, so the best hit so far is kept here. Among
// hits reported at the same fraction, the collider added first wins, which keeps the answer
// independent of the library's internal layout.
class ClosestHitCallback final : public b2RayCastCallback {
public:
    using Slots = std::vector<ColliderSlot>;

    ClosestHitCallback(const Slots& slots, uint32_t layerMask, bool hitTriggers)
        : _slots(slots), _layerMask(layerMask), _hitTriggers(hitTriggers) {}

    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
        uint32_t index = static_cast<uint32_t>(fixture->GetUserData().pointer);
        const auto& slot = _slots[index];
        // Returning -1 tells Box2D to go on as if this fixture were not there. The shift is
        // defined because Add refuses layers outside its range.
        if ((_layerMask & (1u << slot.layer)) == 0 || (slot.isTrigger && !_hitTriggers)) return -1.0f;
        bool closer = _bestIndex < 0 || fraction < _bestFraction ||
                      (fraction == _bestFraction && slot.sequence < _slots[static_cast<uint32_t>(_bestIndex)].sequence);
        if (closer) {
            _bestIndex = static_cast<int64_t>(index);
            _bestFraction = fraction;
            _bestPoint = point;
            _bestNormal = normal;
        }
        return fraction;  // keep looking, but only nearer than this
    }

    bool Found() const { return _bestIndex >= 0; }
    uint32_t Index() const { return static_cast<uint32_t>(_bestIndex); }
    float Fraction() const { return _bestFraction; }
    b2Vec2 Point() const { return _bestPoint; }
    b2Vec2 Normal() const { return _bestNormal; }

private:
    const Slots& _slots;
    uint32_t _layerMask;
    bool _hitTriggers;
    // Signed and 64 bits wide, so -1 can mean "no hit" while any 32-bit slot index still fits.
    int64_t _bestIndex = -1;
    float _bestFraction = 1.0f;
    b2Vec2 _bestPoint{0.0f, 0.0f};
    b2Vec2 _bestNormal{0.0f, 0.0f};
};

// Gathers the colliders that touch the probe circle, each one once even if several of its edge
// segments do. The stamp marks a slot as reported by this query, and a new stamp per query saves
// clearing the marks in between.
class OverlapCallback final : public b2QueryCallback {
public:
    using Slots = std::vector<ColliderSlot>;

    OverlapCallback(Slots& slots, uint32_t stamp, uint32_t layerMask, const b2CircleShape& probe,
                    const b2Transform& probeTransform, std::vector<ColliderId>& out)
        : _slots(slots),
          _stamp(stamp),
          _layerMask(layerMask),
          _probe(probe),
          _probeTransform(probeTransform),
          _out(out) {}

    bool ReportFixture(b2Fixture* fixture) override {
        uint32_t index = static_cast<uint32_t>(fixture->GetUserData().pointer);
        auto& slot = _slots[index];
        // True asks Box2D to continue with the next candidate. Triggers are not filtered here.
        if ((_layerMask & (1u << slot.layer)) == 0 || slot.overlapStamp == _stamp) return true;
        // Candidates come from padded boxes: confirm against the real outline.
        if (b2TestOverlap(&_probe, 0, fixture->GetShape(), 0, _probeTransform, fixture->GetBody()->GetTransform())) {
            // Marked only after a confirmed overlap: if one segment misses, the collider's other
            // segments must still be tested.
            slot.overlapStamp = _stamp;
            _out.push_back({index, slot.generation});
        }
        return true;
    }

private:
    Slots& _slots;
    uint32_t _stamp;
    uint32_t _layerMask;
    const b2CircleShape& _probe;
    const b2Transform& _probeTransform;
    std::vector<ColliderId>& _out;
};

}  // namespace

ColliderShape ColliderShape::Circle(float radius, Vec2 offset) {
    ColliderShape s;
    s.kind = ShapeKind::Circle;
    s.radius = radius;
    s.offset = offset;
    return s;
}

ColliderShape ColliderShape::Box(Vec2 size, Vec2 offset, float angleDegrees) {
    ColliderShape s;
    s.kind = ShapeKind::Box;
    s.size = size;
    s.offset = offset;
    s.angleDegrees = angleDegrees;
    return s;
}

ColliderShape ColliderShape::Polygon(std::vector<Vec2> points) {
    ColliderShape s;
    s.kind = ShapeKind::Polygon;
    s.points = std::move(points);
    return s;
}

ColliderShape ColliderShape::Edge(std::vector<Vec2> points) {
    ColliderShape s;
    s.kind = ShapeKind::Edge;
    s.points = std::move(points);
    return s;
}

// Slots are reused through freeSlots and never erased, so an index stays meaningful for the life
// of the world. Adding a collider may move the slots in memory, so hold ids across an Add, not
// ColliderSlot pointers.
struct PhysicsWorld::Impl {
    b2World world{b2Vec2(0.0f, 0.0f)};
    std::vector<ColliderSlot> slots;
    std::vector<uint32_t> freeSlots;
    uint64_t nextSequence = 1;
    int colliderCount = 0;
    int movesSinceFlush = 0;
    uint32_t overlapStamp = 0;

    // Returns null for an index out of range, a free slot or an outdated generation. The methods
    // that take an id go through here, which is what makes old ids harmless to them.
    ColliderSlot* Find(ColliderId id) {
        if (id.index >= slots.size()) return nullptr;
        ColliderSlot& slot = slots[id.index];
        return slot.body && slot.generation == id.generation ? &slot : nullptr;
    }

    void NoteMoves(int count) {
        movesSinceFlush += count;
        if (movesSinceFlush >= kMovesBeforeFlush) {
            world.Step(0.0f, 0, 0);  // no time passes; only empties the broad phase's move queue
            movesSinceFlush = 0;
        }
    }

    // Replaces the body's fixtures with ones built from the unscaled shape at the slot's current
    // scale. A scale of zero leaves none: the id stays valid, but queries miss the collider until
    // SetPose brings a usable scale.
    void RebuildFixtures(ColliderSlot& slot, uint32_t index) {
        while (b2Fixture* fixture = slot.body->GetFixtureList()) slot.body->DestroyFixture(fixture);
        b2FixtureDef def;
        def.isSensor = slot.isTrigger;
        // The index is stored, not the slot's address, because the vector may move its slots when
        // it grows.
        def.userData.pointer = index;
        def.filter.maskBits = 0;  // never simulated against each other
        slot.fixtureCount = ForEachScaledPart(slot.shape, slot.scale, [&](const b2Shape& part) {
            // `part` lives only during this call; CreateFixture makes its own copy of the shape.
            def.shape = &part;
            slot.body->CreateFixture(&def);
        });
        NoteMoves(slot.fixtureCount);
    }
};

PhysicsWorld& PhysicsWorld::Of(Scene& scene) { return scene.Service<PhysicsWorld>(); }

// The link pairs this world with RemoveKept and is shared with the subscriptions Keep hands out.
PhysicsWorld::PhysicsWorld()
    : _link(std::make_shared<detail::EventLink>(detail::EventLink{this, &RemoveKept})),
      _impl(std::make_unique<Impl>()) {
    _queryIds.reserve(64);
}

// Subscriptions share the link and can outlive the world; without this they would be left with the
// address of a destroyed object.
PhysicsWorld::~PhysicsWorld() { _link->event = nullptr; }

// Packs the id into one number, index in the upper half: index 3, generation 2 becomes
// 12884901890, and RemoveKept splits it again. If the collider was already removed by id, the
// generation no longer matches and the later removal does nothing, even when the slot has a new
// occupant.
Subscription PhysicsWorld::Keep(ColliderId id) {
    return Subscription(_link, std::uint64_t{id.index} << 32 | id.generation);
}

void PhysicsWorld::RemoveKept(void* world, std::uint64_t packed) {
    static_cast<PhysicsWorld*>(world)->Remove(
        {static_cast<std::uint32_t>(packed >> 32), static_cast<std::uint32_t>(packed)});
}

ColliderId PhysicsWorld::Add(const ColliderDesc& desc) {
    if (desc.layer < 0 || desc.layer >= kLayerCount) {
        Log::Error("Collider not added: layer " + std::to_string(desc.layer) + " is outside 0..31");
        return {};
    }
    // A trial run at scale 1 with nothing emitted, made before a slot is taken. It judges the
    // shape itself; a description whose own scale flattens it is still accepted and gets no
    // fixtures.
    if (ForEachScaledPart(desc.shape, {1.0f, 1.0f}, [](const b2Shape&) {}) == 0) {
        Log::Error("Collider not added: its shape has no area or length");
        return {};
    }
    // An unusable pose does not refuse the collider: the body then starts at the origin,
    // unrotated.
    bool poseSane = IsSane(desc.position) && std::isfinite(desc.angleDegrees);

    uint32_t index;
    if (!_impl->freeSlots.empty()) {
        index = _impl->freeSlots.back();
        _impl->freeSlots.pop_back();
    } else {
        index = static_cast<uint32_t>(_impl->slots.size());
        _impl->slots.emplace_back();
    }
    // Taken only now, because the emplace_back above may move the vector's contents.
    ColliderSlot& slot = _impl->slots[index];
    b2BodyDef bodyDef;
    bodyDef.type = b2_staticBody;
    if (poseSane) {
        bodyDef.position = ToB2(desc.position);
        bodyDef.angle = desc.angleDegrees * kDegToRad;
    }
    slot.body = _impl->world.CreateBody(&bodyDef);
    // A reused slot also gets a new number, so overlap results follow the order of adding, not the
    // slot index.
    slot.sequence = _impl->nextSequence++;
    slot.shape = desc.shape;
    slot.scale = desc.scale;
    slot.layer = desc.layer;
    slot.isTrigger = desc.isTrigger;
    slot.userData = desc.userData;
    // 0 is never a running stamp, so a new occupant cannot pass for already reported.
    slot.overlapStamp = 0;
    _impl->RebuildFixtures(slot, index);
    ++_impl->colliderCount;
    return {index, slot.generation};
}

void PhysicsWorld::Remove(ColliderId id) {
    ColliderSlot* slot = _impl->Find(id);
    if (!slot) return;
    // Read before the count is reset below. Destroying the body takes its fixtures with it.
    _impl->NoteMoves(slot->fixtureCount);
    _impl->world.DestroyBody(slot->body);
    slot->body = nullptr;
    slot->fixtureCount = 0;
    // An id {3, 1} stops working here because slot 3 moves on to generation 2, whoever uses it
    // next.
    if (++slot->generation == 0) slot->generation = 1;  // 0 stays the null handle's
    _impl->freeSlots.push_back(id.index);
    --_impl->colliderCount;
}

bool PhysicsWorld::IsValid(ColliderId id) const { return _impl->Find(id) != nullptr; }

void PhysicsWorld::SetPose(ColliderId id, Vec2 position, float angleDegrees, Vec2 scale) {
    ColliderSlot* slot = _impl->Find(id);
    // A pose that is out of range or not finite is ignored, and the collider keeps its last good
    // one.
    if (!slot || !IsSane(position) || !std::isfinite(angleDegrees) || !IsSane(scale)) return;
    slot->body->SetTransform(ToB2(position), angleDegrees * kDegToRad);
    // Moving and turning reuse the fixtures; only a changed scale alters the outlines and needs a
    // rebuild. The transform is set before that, so new fixtures are created at the new place.
    if (scale == slot->scale) {
        _impl->NoteMoves(slot->fixtureCount);
        return;
    }
    slot->scale = scale;
    _impl->RebuildFixtures(*slot, id.index);
}

std::uintptr_t PhysicsWorld::UserData(ColliderId id) const {
    const ColliderSlot* slot = _impl->Find(id);
    return slot ? slot->userData : 0;
}

int PhysicsWorld::Layer(ColliderId id) const {
    const ColliderSlot* slot = _impl->Find(id);
    // Add accepts no negative layer, so -1 cannot be mistaken for a real one.
    return slot ? slot->layer : -1;
}

bool PhysicsWorld::IsTrigger(ColliderId id) const {
    const ColliderSlot* slot = _impl->Find(id);
    return slot && slot->isTrigger;
}

int PhysicsWorld::ColliderCount() const { return _impl->colliderCount; }

std::optional<RayHit> PhysicsWorld::RayCast(Vec2 origin, Vec2 direction, float maxDistance, uint32_t layerMask,
                                            bool hitTriggers) const {
    Vec2 unit = direction.Normalized();
    if (!IsSane(origin) || !IsSane(maxDistance) || !(maxDistance > 0.0f) || unit == Vec2{}) return std::nullopt;
    Vec2 end = origin + unit * maxDistance;
    // Far from the origin a short ray can vanish in float rounding: 1e8 + 1 is still 1e8. Box2D
    // needs a ray with length.
    if (end == origin || !IsSane(end)) return std::nullopt;

    ClosestHitCallback callback(_impl->slots, layerMask, hitTriggers);
    _impl->world.RayCast(&callback, ToB2(origin), ToB2(end));
    if (!callback.Found()) return std::nullopt;
    uint32_t index = callback.Index();
    // The fraction runs from 0 to 1 along the ray, so 0.25 of a 20-unit ray is a distance of 5.
    return RayHit{{index, _impl->slots[index].generation},
                  FromB2(callback.Point()),
                  FromB2(callback.Normal()),
                  callback.Fraction() * maxDistance};
}

// Although const, this writes stamps into the slots, so two overlap queries must not run on one
// world at the same time.
void PhysicsWorld::OverlapCircle(Vec2 center, float radius, uint32_t layerMask, std::vector<ColliderId>& out) const {
    out.clear();
    // A radius of 0 is allowed and tests a single point; NaN fails the comparison and is refused.
    if (!IsSane(center) || !IsSane(radius) || !(radius >= 0.0f)) return;

    if (++_impl->overlapStamp == 0) {  // wrapped: old marks could collide with new ones
        for (auto& slot : _impl->slots) slot.overlapStamp = 0;
        _impl->overlapStamp = 1;
    }
    b2CircleShape probe;
    probe.m_radius = radius;
    b2Transform probeTransform(ToB2(center), b2Rot(0.0f));
    b2AABB box;
    // The square around the circle only picks candidates; the callback then tests the exact
    // shapes.
    box.lowerBound = ToB2(center - Vec2{radius, radius});
    box.upperBound = ToB2(center + Vec2{radius, radius});

    OverlapCallback callback(_impl->slots, _impl->overlapStamp, layerMask, probe, probeTransform, out);
    _impl->world.QueryAABB(&callback, box);
    const auto& slots = _impl->slots;
    // Box2D reports candidates in the order of its internal tree, so the results are put back into
    // the order in which the colliders were added.
    std::sort(out.begin(), out.end(),
              [&](ColliderId a, ColliderId b) { return slots[a.index].sequence < slots[b.index].sequence; });
}

}  // namespace engine
