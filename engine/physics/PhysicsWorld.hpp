// A query-only 2D physics world: colliders placed by their owners, found by ray casts and circle
// overlaps. Nothing is simulated; colliders move only when their owner sets a new pose.
//
// Units are world units; angles are degrees counter-clockwise. All calls belong to the main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/core/SceneService.hpp"
#include "engine/core/Subscription.hpp"

namespace engine {

/// Every layer bit set.
inline constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
/// Colliders on this layer are skipped by queries using the default mask.
inline constexpr int kIgnoreQueriesLayer = 2;
/// The layers that queries see by default.
inline constexpr uint32_t kDefaultQueryMask = kAllLayers & ~(1u << kIgnoreQueriesLayer);
/// Layers are 0..kLayerCount-1; a layer mask has bit (1 << layer) set for each layer it sees.
inline constexpr int kLayerCount = 32;
/// Most corners a convex polygon collider may have.
inline constexpr int kMaxPolygonPoints = 8;

/// Generational handle of a collider. The default value is null; a handle to a removed collider
/// stays stale for good, even after its slot is reused.
struct ColliderId {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 only for the null handle

    explicit operator bool() const { return generation != 0; }
    constexpr bool operator==(const ColliderId&) const = default;
};

enum class ShapeKind { Circle, Box, Polygon, Edge };

/// A collider's outline in the collider's local frame, before its pose scale is applied.
/// Only the fields of its kind are read.
struct ColliderShape {
    ShapeKind kind = ShapeKind::Circle;
    float radius = 0.5f;        // Circle: radius, > 0
    Vec2 size{1.0f, 1.0f};      // Box: full width and height, > 0
    float angleDegrees = 0.0f;  // Box: turn of the box about its centre
    Vec2 offset{};              // Circle, Box: centre relative to the collider's position
    std::vector<Vec2> points;   // Polygon: 3..8 corners of a convex outline, any winding;
                                // Edge: 2 or more points of an open chain of two-sided segments

    static ColliderShape Circle(float radius, Vec2 offset = {});
    static ColliderShape Box(Vec2 size, Vec2 offset = {}, float angleDegrees = 0.0f);
    static ColliderShape Polygon(std::vector<Vec2> points);
    static ColliderShape Edge(std::vector<Vec2> points);
};

/// Everything a new collider needs; the pose can be changed later with SetPose.
struct ColliderDesc {
    ColliderShape shape;
    int layer = 0;                // 0..31
    bool isTrigger = false;       // triggers are found by overlaps; ray casts skip them by default
    std::uintptr_t userData = 0;  // the owner's tag for the collider, handed back untouched
    Vec2 position{};
    float angleDegrees = 0.0f;
    Vec2 scale{1.0f, 1.0f};
};

struct RayHit {
    ColliderId collider;
    Vec2 point;      // where the ray enters the shape
    Vec2 normal;     // unit surface normal at `point`, facing the ray's origin side
    float distance;  // from the ray's origin to `point`, 0..maxDistance
};

class Scene;

class PhysicsWorld : public SceneService {
public:
    /// The world of `scene`.
    static PhysicsWorld& Of(Scene& scene);

    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// Adds a collider at the pose in `desc`. Returns the null handle (and logs an error) when the
    /// layer is outside 0..31 or the shape has no area (polygon, box, circle) or no length (edge)
    /// at unit scale. A pose scale that squashes a valid shape flat leaves the collider in the
    /// world but findable by no query until a usable scale is set. A non-finite position or angle
    /// is ignored as in SetPose, leaving the collider at the origin.
    ColliderId Add(const ColliderDesc& desc);
    /// Removes `id` when the returned handle is destroyed or reset; a handle that outlives the
    /// world does nothing.
    Subscription Keep(ColliderId id);
    /// Takes the collider out at once; stale or null handles are ignored.
    void Remove(ColliderId id);
    bool IsValid(ColliderId id) const;

    /// Moves and turns the collider; `scale` multiplies the shape's local coordinates (a circle's
    /// radius by the larger of |scale.x| and |scale.y|). The shape is rebuilt only when the scale
    /// differs from the last one. Stale handles and non-finite values are ignored.
    void SetPose(ColliderId id, Vec2 position, float angleDegrees, Vec2 scale);

    /// The owner's tag given at Add; 0 for a stale handle.
    std::uintptr_t UserData(ColliderId id) const;
    /// 0..31; -1 for a stale handle.
    int Layer(ColliderId id) const;
    /// False for a stale handle.
    bool IsTrigger(ColliderId id) const;
    int ColliderCount() const;

    /// First collider along the ray from `origin` in `direction` (any length, normalised here) up
    /// to `maxDistance`, on the layers in `layerMask`. Triggers count only with `hitTriggers`.
    /// A ray that starts inside a shape does not hit that shape. No hit for a zero direction or
    /// a non-positive distance. Equally near hits go to the collider added first. Rays meet the
    /// exact outline (no skin).
    std::optional<RayHit> RayCast(Vec2 origin, Vec2 direction, float maxDistance,
                                  uint32_t layerMask = kDefaultQueryMask, bool hitTriggers = false) const;

    /// Every collider (triggers included) on the layers in `layerMask` that overlaps the circle,
    /// each once, in the order they were added. `out` is cleared first; its capacity is reused.
    /// Polygons, boxes and edges carry a skin of 0.01 units: a circle that far from them or
    /// closer already counts as overlapping. A negative radius finds nothing; 0 tests a point.
    void OverlapCircle(Vec2 center, float radius, uint32_t layerMask, std::vector<ColliderId>& out) const;
    /// A list for the ids of one query at a time, with room for more than a query finds, so that
    /// callers that turn ids into components allocate nothing.
    std::vector<ColliderId>& QueryIds() const { return _queryIds; }

private:
    static void RemoveKept(void* world, std::uint64_t packed);

    mutable std::vector<ColliderId> _queryIds;
    std::shared_ptr<detail::EventLink> _link;  // shared with the handles Keep gives, cleared when the world goes
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine
