// The game's random shorthands over the engine's seedable uniform source (engine::RandomSource):
// seeding it makes every draw here reproducible. Each call is a fresh draw.
#pragma once

#include <span>

#include "engine/core/Math.hpp"

namespace rw {

class Random {
public:
    Random() = delete;

    /// Uniform float in [0, 1], both ends possible.
    static float value();
    /// -1 when a fresh value() is below 0.5, otherwise +1.
    static int sign();
    /// True when a fresh value() is at least 0.5.
    static bool predicate();
    /// Uniform float in [-1, 1].
    static float signedValue();
    /// Uniform float in [0.5, 1]: a random factor that at most halves.
    static float deviation();
    /// A uniformly distributed random rotation.
    static engine::Quat rotation();
    /// True when a fresh value() is below `chance`: Chance(0) never, Chance(1) unless the draw is exactly 1.
    static bool Chance(float chance);

    /// Uniform integer in [0, maxExclusive); 0 when maxExclusive <= 0.
    static int Range(int maxExclusive);
    /// Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    /// Uniform float in [0, maxInclusive].
    static float Range(float maxInclusive);
    /// Uniform float in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    /// Each component by the float Range, x first, then y.
    static engine::Vec2 Range(engine::Vec2 minInclusive, engine::Vec2 maxInclusive);
    /// Each component by the float Range, x first, then y, then z.
    static engine::Vec3 Range(engine::Vec3 minInclusive, engine::Vec3 maxInclusive);

    /// A point of the triangle: two draws r1, r2; p = b + (c - b)·r1, result a + (p - a)·r2.
    /// Not uniform over the area (points crowd towards `a`).
    static engine::Vec2 OnTriangle(engine::Vec2 a, engine::Vec2 b, engine::Vec2 c);
    static engine::Vec3 OnTriangle(engine::Vec3 a, engine::Vec3 b, engine::Vec3 c);
    /// A point of a fan triangle (vertex 0, i + 1, i + 2), each triangle equally likely whatever its area.
    /// Takes at least 3 vertices.
    static engine::Vec2 OnPolygon(std::span<const engine::Vec2> vertices);
    static engine::Vec3 OnPolygon(std::span<const engine::Vec3> vertices);
};

}  // namespace rw
