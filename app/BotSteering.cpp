#include "app/BotSteering.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace rw::app {
namespace {
using engine::Vec2;

constexpr Vec2 kDown{0.0f, -1.0f};

Vec2 Rotate(Vec2 v, float degrees) {
    const float a = degrees * engine::kDegToRad;
    const float c = std::cos(a);
    const float s = std::sin(a);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

/// Whether the segment from `from` along unit `direction` for `length` comes closer than `clearance`
/// to `centre`. A way that leads away from the centre never does: the root may leave a pocket's side.
bool PassesWithin(Vec2 from, Vec2 direction, float length, Vec2 centre, float clearance) {
    const float along = Vec2::Dot(centre - from, direction);
    if (along <= 0.0f) return false;
    const Vec2 closest = from + direction * std::min(along, length);
    return (centre - closest).SqrMagnitude() < clearance * clearance;
}
}  // namespace

void BotSteering::Reset() {
    _hasTarget = false;
    _detourSide = 0;
}

bool BotSteering::MeetsPoison(const BotView& view, Vec2 direction) const {
    for (const Pocket& poison : view.poisons) {
        const float clearance = poison.radius + _settings.touchReach + _settings.poisonMargin;
        if (PassesWithin(view.tip, direction, _settings.poisonLookAhead, poison.centre, clearance)) return true;
    }
    return false;
}

float BotSteering::TargetCost(const BotView& view, Vec2 water) const {
    const Vec2 way = water - view.tip;
    const float distance = way.Magnitude();
    float cost = distance + _settings.aboveCost * std::max(0.0f, way.y);
    if (distance > 0.0f) {
        const Vec2 direction = way / distance;
        for (const Pocket& poison : view.poisons) {
            const float clearance = poison.radius + _settings.touchReach + _settings.poisonMargin;
            if (PassesWithin(view.tip, direction, distance, poison.centre, clearance)) {
                cost += _settings.poisonWayCost;
                break;
            }
        }
    }
    return cost;
}

void BotSteering::ChooseTarget(const BotView& view) {
    const float viewSqr = _settings.viewRadius * _settings.viewRadius;
    bool currentSeen = false;
    float currentCost = 0.0f;
    bool found = false;
    float bestCost = std::numeric_limits<float>::max();
    Vec2 best{};
    for (const Pocket& water : view.waters) {
        const Vec2 way = water.centre - view.tip;
        if (way.y > _settings.maxAbove || way.SqrMagnitude() > viewSqr) continue;
        const float cost = TargetCost(view, water.centre);
        if (_hasTarget && (water.centre - _target).SqrMagnitude() < 1e-6f) {
            currentSeen = true;
            currentCost = cost;
        }
        if (cost < bestCost) {
            found = true;
            bestCost = cost;
            best = water.centre;
        }
    }
    if (!found) {
        _hasTarget = false;
        return;
    }
    // Stay with the water headed for unless another is clearly nearer: no dithering between two.
    if (currentSeen && !(bestCost < _settings.switchRatio * currentCost)) return;
    _target = best;
    _hasTarget = true;
}

Vec2 BotSteering::Wanted(Vec2 tip) const {
    if (!_hasTarget) return kDown;
    Vec2 d = (_target - tip).Normalized();
    if (d.SqrMagnitude() == 0.0f) return kDown;
    if (d.y > _settings.seekClimb) {
        const float side = d.x < 0.0f ? -1.0f : 1.0f;
        d = {side * std::sqrt(1.0f - _settings.seekClimb * _settings.seekClimb), _settings.seekClimb};
    }
    return d;
}

float BotSteering::FreeWay(Vec2 tip, Vec2 direction, const ObstacleProbe& obstacles) const {
    const Vec2 side = Vec2{-direction.y, direction.x} * _settings.halfWidth;
    const float max = _settings.lookAhead;
    float free = obstacles.FreeDistance(tip, direction, max);
    free = std::min(free, obstacles.FreeDistance(tip + side, direction, max));
    free = std::min(free, obstacles.FreeDistance(tip - side, direction, max));
    return free;
}

Vec2 BotSteering::Decide(const BotView& view, const ObstacleProbe& obstacles) {
    ChooseTarget(view);
    const Vec2 wanted = Wanted(view.tip);
    const float need =
        _hasTarget ? std::min(_settings.lookAhead, Vec2::Distance(view.tip, _target)) : _settings.lookAhead;
    if (FreeWay(view.tip, wanted, obstacles) >= need && !MeetsPoison(view, wanted)) {
        _detourSide = 0;
        return wanted;
    }
    // Blocked: turn away from the wanted way step by step, first to the side that served last time
    // (or the more open one), and take the first clear way.
    if (_detourSide == 0) {
        const float left = FreeWay(view.tip, Rotate(wanted, 45.0f), obstacles);
        const float right = FreeWay(view.tip, Rotate(wanted, -45.0f), obstacles);
        _detourSide = left > right ? 1 : -1;
    }
    Vec2 best = kDown;
    float bestScore = -std::numeric_limits<float>::max();
    for (float turn = _settings.turnStep; turn <= _settings.maxTurn; turn += _settings.turnStep) {
        for (const int side : {_detourSide, -_detourSide}) {
            const Vec2 way = Rotate(wanted, static_cast<float>(side) * turn);
            if (way.y > _settings.maxClimb) continue;
            const float free = FreeWay(view.tip, way, obstacles);
            const bool poison = MeetsPoison(view, way);
            if (free >= need && !poison) {
                _detourSide = side;
                return way;
            }
            // Nothing clear: the most open way, and rocks before poison (a rock only slows the root).
            const float score = free - (poison ? 2.0f * _settings.lookAhead : 0.0f);
            if (score > bestScore) {
                bestScore = score;
                best = way;
            }
        }
        if (!(_settings.turnStep > 0.0f)) break;
    }
    return best;
}

}  // namespace rw::app
