// 2D physics queries on the running scene, in terms of collider components.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/physics/PhysicsWorld.hpp"

namespace engine {

class Collider2D;

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Vec2 point{};
    Vec2 normal{};
    float distance = 0.0f;  // from the ray's origin, world units
};

class Physics2D {
public:
    /// First non-trigger collider on `layerMask` along the ray, within `distance`.
    static std::optional<RaycastHit2D> Raycast(Vec2 origin, Vec2 direction, float distance, std::uint32_t layerMask);
    /// Every collider (triggers too) overlapping the circle; `out` is cleared and refilled.
    static void OverlapCircleAll(Vec2 center, float radius, std::vector<Collider2D*>& out,
                                 std::uint32_t layerMask = kDefaultQueryMask);
    /// A mask with the bit of each layer index set.
    static constexpr std::uint32_t LayerBit(int layer) { return 1u << layer; }
};

}  // namespace engine
