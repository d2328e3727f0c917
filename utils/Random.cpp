/*
 * Builds signs, chances, ranges, rotations and points on shapes from two engine draws, Value and
 * Range. The scalar helpers reduce to one draw, while vectors, rotations and shapes combine
 * several in a fixed order. That order matters: with a given seed, adding, removing or swapping a
 * draw changes the results that follow.
 */
#include "utils/Random.hpp"

#include <cmath>

#include "engine/core/RandomSource.hpp"
#include "engine/diagnostics/Assert.hpp"

namespace rw {
namespace {

// Picks i for the fan triangle (0, i + 1, i + 2). Five vertices give Range(0, 3), so i is at most
// 2 and the last triangle uses vertices 3 and 4.
template <class V>
std::size_t FanTriangleIndex(std::span<const V> vertices) {
    RW_ASSERT(vertices.size() >= 3, "OnPolygon needs at least 3 vertices");
    return static_cast<std::size_t>(Random::Range(0, static_cast<int>(vertices.size()) - 2));
}

}  // namespace

float Random::value() { return engine::RandomSource::Value(); }

int Random::sign() { return value() < 0.5f ? -1 : 1; }

bool Random::predicate() { return value() >= 0.5f; }

// The float literals select the float overload; Range(-1, 1) would draw an integer, either -1 or
// 0.
float Random::signedValue() { return Range(-1.0f, 1.0f); }

float Random::deviation() { return Range(0.5f, 1.0f); }

engine::Quat Random::rotation() {
    // Three uniform draws mapped onto the unit sphere of quaternions, which is uniform over rotations.
    const float u1 = value();
    const float u2 = value() * engine::kPi * 2.0f;
    const float u3 = value() * engine::kPi * 2.0f;
    // The squares of a and b sum to 1, which gives the quaternion unit length.
    const float a = std::sqrt(1.0f - u1);
    const float b = std::sqrt(u1);
    return {a * std::sin(u2), a * std::cos(u2), b * std::sin(u3), b * std::cos(u3)};
}

bool Random::Chance(float chance) { return value() < chance; }

int Random::Range(int maxExclusive) { return Range(0, maxExclusive); }

int Random::Range(int minInclusive, int maxExclusive) {
    return engine::RandomSource::Range(minInclusive, maxExclusive);
}

float Random::Range(float maxInclusive) { return Range(0.0f, maxInclusive); }

float Random::Range(float minInclusive, float maxInclusive) {
    return engine::RandomSource::Range(minInclusive, maxInclusive);
}

engine::Vec2 Random::Range(engine::Vec2 minInclusive, engine::Vec2 maxInclusive) {
    const float x = Range(minInclusive.x, maxInclusive.x);
    const float y = Range(minInclusive.y, maxInclusive.y);
    return {x, y};
}

engine::Vec3 Random::Range(engine::Vec3 minInclusive, engine::Vec3 maxInclusive) {
    const float x = Range(minInclusive.x, maxInclusive.x);
    const float y = Range(minInclusive.y, maxInclusive.y);
    const float z = Range(minInclusive.z, maxInclusive.z);
    return {x, y, z};
}

engine::Vec2 Random::OnTriangle(engine::Vec2 a, engine::Vec2 b, engine::Vec2 c) {
    const float r1 = engine::Clamp01(value());
    const float r2 = engine::Clamp01(value());
    // r1 picks p on the edge from b to c, then r2 goes from a towards p. With a (0, 0), b (4, 0),
    // c (0, 4) and both draws 0.5, p is (2, 2) and the result (1, 1).
    const engine::Vec2 p = b + (c - b) * r1;
    return a + (p - a) * r2;
}

engine::Vec3 Random::OnTriangle(engine::Vec3 a, engine::Vec3 b, engine::Vec3 c) {
    const float r1 = engine::Clamp01(value());
    const float r2 = engine::Clamp01(value());
    const engine::Vec3 p = b + (c - b) * r1;
    return a + (p - a) * r2;
}

engine::Vec2 Random::OnPolygon(std::span<const engine::Vec2> vertices) {
    const std::size_t i = FanTriangleIndex(vertices);
    // The fan from vertex 0 stays within a convex outline; a concave one can yield points outside
    // it.
    return OnTriangle(vertices[0], vertices[i + 1], vertices[i + 2]);
}

engine::Vec3 Random::OnPolygon(std::span<const engine::Vec3> vertices) {
    const std::size_t i = FanTriangleIndex(vertices);
    return OnTriangle(vertices[0], vertices[i + 1], vertices[i + 2]);
}

}  // namespace rw
