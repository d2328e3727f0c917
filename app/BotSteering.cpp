/*
 * Turns what the bot sees in one frame into a unit joystick direction. Decide picks a water with
 * ChooseTarget, gets the preferred direction from Wanted and returns it when rocks and poison
 * leave it clear; otherwise FirstClearTurn tries turns to either side. The target, the detour side
 * and the way down outlive a frame, so the root does not waver between similar choices, and Reset
 * drops them between runs. The scan and detour counters count calls of Decide, not seconds, so
 * calling it more or less often changes the behaviour.
 */
#include "app/BotSteering.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace rw::app {
namespace {
using engine::Vec2;

constexpr Vec2 kDown{0.0f, -1.0f};
// Stands for no opening on a side, so it loses against every real distance and two of them compare
// equal.
constexpr float kNoOpening = std::numeric_limits<float>::max();

Vec2 Rotate(Vec2 v, float degrees) {
    const float a = degrees * engine::kDegToRad;
    const float c = std::cos(a);
    const float s = std::sin(a);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

/// Whether the segment from `from` along unit `direction` for `length` comes closer than `clearance`
/// to `centre`. A way that leads away from the centre never does: the root may leave a pocket's side.
bool PassesWithin(Vec2 from, Vec2 direction, float length, Vec2 centre, float clearance) {
    // The closest point is the foot of the perpendicular from the centre, held to the segment's
    // end. From (0, 0) straight down for 2.5, a centre at (0.3, -4) has along = 4, so the point is
    // (0, -2.5) and the distance about 1.53.
    const float along = Vec2::Dot(centre - from, direction);
    if (along <= 0.0f) return false;
    const Vec2 closest = from + direction * std::min(along, length);
    return (centre - closest).SqrMagnitude() < clearance * clearance;
}
}  // namespace

void BotSteering::Reset() {
    _hasTarget = false;
    _detourSide = 0;
    _clearDecisions = 0;
    _hasWayDown = false;
    // Zero makes the next decision without a target scan at once. _wayDownX may stay stale, as it
    // is read only while _hasWayDown is set.
    _scanCountdown = 0;
    _passedOver.clear();
}

void BotSteering::PassOver(Vec2 centre) {
    // Reset clears the list but keeps its capacity, so later runs need no new allocation for their
    // first 64 entries.
    if (_passedOver.empty()) _passedOver.reserve(64);
    _passedOver.push_back(centre);
    // HasTarget turns false at once instead of at the next Decide. Centres are matched within
    // 0.001 units, the root of 1e-6.
    if (_hasTarget && (_target - centre).SqrMagnitude() < 1e-6f) _hasTarget = false;
}

bool BotSteering::MeetsPoison(const BotView& view, Vec2 direction) const {
    for (const Pocket& poison : view.poisons) {
        const float clearance = poison.radius + _settings.touchReach + _settings.poisonMargin;
        if (PassesWithin(view.tip, direction, _settings.poisonLookAhead, poison.centre, clearance)) return true;
    }
    return false;
}

// With the default settings a water 2 units away and 0.5 above the tip costs 2 + 4 * 0.5 = 4, and
// 7 with poison on the way.
float BotSteering::TargetCost(const BotView& view, Vec2 water) const {
    const Vec2 way = water - view.tip;
    const float distance = way.Magnitude();
    float cost = distance + _settings.aboveCost * std::max(0.0f, way.y);
    // A water exactly at the tip has no direction, and dividing by its distance would be a
    // division by zero.
    if (distance > 0.0f) {
        const Vec2 direction = way / distance;
        for (const Pocket& poison : view.poisons) {
            const float clearance = poison.radius + _settings.touchReach + _settings.poisonMargin;
            if (PassesWithin(view.tip, direction, distance, poison.centre, clearance)) {
                cost += _settings.poisonWayCost;
                // Poison is charged once, however many pockets lie on the way.
                break;
            }
        }
    }
    return cost;
}

// Finds the cheapest water on screen that is not passed over, then decides whether it replaces the
// current one. At the default ratio a current cost of 5 is given up only for one below 3.5. A
// current target that was taken, left the view or was passed over is not seen in the loop, so the
// best one replaces it without that test.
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
        const auto passed = [&](Vec2 c) { return (c - water.centre).SqrMagnitude() < 1e-6f; };
        if (std::any_of(_passedOver.begin(), _passedOver.end(), passed)) continue;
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

Vec2 BotSteering::Wanted(Vec2 tip, const ObstacleProbe& obstacles) {
    if (!_hasTarget) {
        // Scans on the first call and then on every scanEvery-th; the calls between reuse
        // _wayDownX while the tip moves toward it.
        if (--_scanCountdown <= 0) {
            ScanForWayDown(tip, obstacles);
            _scanCountdown = _settings.scanEvery;
        }
        const float side = _wayDownX - tip.x;
        // Within half a scan step the tip counts as being above the opening, which stops it
        // swinging from side to side over it.
        if (!_hasWayDown || std::fabs(side) < _settings.scanStep * 0.5f) return kDown;
        return Vec2{side, -std::fabs(side)}.Normalized();  // half across, half down
    }
    _scanCountdown = 0;  // look afresh once the water is taken
    Vec2 d = (_target - tip).Normalized();
    if (d.SqrMagnitude() == 0.0f) return kDown;
    if (d.y > _settings.seekClimb) {
        const float side = d.x < 0.0f ? -1.0f : 1.0f;
        // The sideways part is recomputed so that the vector keeps length 1: a y of 0.25 gives an
        // x of about 0.97. A water straight above is approached to the right.
        d = {side * std::sqrt(1.0f - _settings.seekClimb * _settings.seekClimb), _settings.seekClimb};
    }
    return d;
}

void BotSteering::ScanForWayDown(Vec2 tip, const ObstacleProbe& obstacles) {
    _hasWayDown = false;
    const float here = obstacles.FreeDistance(tip, kDown, _settings.scanDepth);
    // Ground open to the full depth needs no search, and a step of zero would never end the loop
    // below.
    if (here >= _settings.scanDepth || !(_settings.scanStep > 0.0f)) return;
    float bestGain = _settings.scanMinGain;
    for (const float side : {1.0f, -1.0f}) {
        const Vec2 across{side, 0.0f};
        // Only places the tip could reach sideways without crossing rock are tried, less half a
        // width so the root's side fits too. A negative reach tries none.
        const float reach = obstacles.FreeDistance(tip, across, _settings.scanWidth) - _settings.halfWidth;
        for (float along = _settings.scanStep; along <= reach; along += _settings.scanStep) {
            const float free = obstacles.FreeDistance(tip + across * along, kDown, _settings.scanDepth);
            // With 2 units free below the tip and 6 free at a place 3 units aside, the gain is 6 -
            // 2 - 0.3 = 3.7, above the default minimum of 1. Equal gains keep the earlier place.
            const float gain = free - here - _settings.scanSideCost * along;
            if (gain > bestGain) {
                bestGain = gain;
                _hasWayDown = true;
                _wayDownX = tip.x + side * along;
            }
        }
    }
}

float BotSteering::FreeWay(Vec2 from, Vec2 direction, const ObstacleProbe& obstacles, float max) const {
    // The direction turned a quarter circle, so the outer rays run parallel to the centre one and
    // catch rocks that would only graze the root.
    const Vec2 side = Vec2{-direction.y, direction.x} * _settings.halfWidth;
    float free = obstacles.FreeDistance(from, direction, max);
    free = std::min(free, obstacles.FreeDistance(from + side, direction, max));
    free = std::min(free, obstacles.FreeDistance(from - side, direction, max));
    return free;
}

Vec2 BotSteering::Decide(const BotView& view, const ObstacleProbe& obstacles) {
    ChooseTarget(view);
    const Vec2 wanted = Wanted(view.tip, obstacles);
    // A rock behind the water must not block the way to it: with the water 0.6 away, only 0.6
    // needs to be free.
    const float need =
        _hasTarget ? std::min(_settings.lookAhead, Vec2::Distance(view.tip, _target)) : _settings.lookAhead;
    if (IsClear(view, wanted, need, obstacles)) {
        // The detour side is kept a little while, so that a way that is clear now and then does not
        // make the root go round the same rock by the other side.
        if (_detourSide != 0 && ++_clearDecisions >= _settings.detourMemory) _detourSide = 0;
        return wanted;
    }
    _clearDecisions = 0;
    // Blocked: follow the rock round by one side, chosen once (toward the nearer opening) and kept
    // as long as it offers a way.
    if (_detourSide == 0) {
        const Detour left = FirstClearTurn(view, wanted, need, 1, obstacles);
        const Detour right = FirstClearTurn(view, wanted, need, -1, obstacles);
        if (left.found || right.found) {
            // The side with the nearer opening through the rocks; without one, the smaller turn.
            const float leftOpening = left.found ? OpeningDistance(view, wanted, 1, obstacles) : kNoOpening;
            const float rightOpening = right.found ? OpeningDistance(view, wanted, -1, obstacles) : kNoOpening;
            // Without an opening on either side both are kNoOpening and the turn decides. A side
            // without a clear turn has no opening either, so the side chosen is one whose way was
            // found.
            if (leftOpening != rightOpening)
                _detourSide = leftOpening < rightOpening ? 1 : -1;
            else
                _detourSide = (left.found && (!right.found || left.turn <= right.turn)) ? 1 : -1;
            return _detourSide > 0 ? left.way : right.way;
        }
        // Nothing clear: the most open way, rocks before poison (a rock only slows the root).
        return left.score >= right.score ? left.fallback : right.fallback;
    }
    const Detour kept = FirstClearTurn(view, wanted, need, _detourSide, obstacles);
    if (kept.found) return kept.way;
    // The kept side is dropped only when it has no clear turn and the other has one. With neither
    // clear, the better fallback is used but the side stays as it was.
    const Detour other = FirstClearTurn(view, wanted, need, -_detourSide, obstacles);
    if (other.found) {
        _detourSide = -_detourSide;
        return other.way;
    }
    return kept.score >= other.score ? kept.fallback : other.fallback;
}

float BotSteering::OpeningDistance(const BotView& view, Vec2 wanted, int side, const ObstacleProbe& obstacles) const {
    if (!(_settings.openingStep > 0.0f)) return kNoOpening;
    // For a wanted way straight down, side +1 gives (1, 0), which is to the right on screen.
    const Vec2 across = Rotate(wanted, static_cast<float>(side) * 90.0f);
    const float reach = obstacles.FreeDistance(view.tip, across, _settings.openingSearch) - _settings.halfWidth;
    for (float along = _settings.openingStep; along <= reach; along += _settings.openingStep)
        if (FreeWay(view.tip + across * along, wanted, obstacles, _settings.openingDepth) >= _settings.openingDepth)
            return along;
    return kNoOpening;
}

bool BotSteering::IsClear(const BotView& view, Vec2 way, float need, const ObstacleProbe& obstacles) const {
    return FreeWay(view.tip, way, obstacles, _settings.lookAhead) >= need && !MeetsPoison(view, way);
}

// Tries turns from small to large, so the first clear one strays least from the wanted way. When
// none is clear, or the step is not positive, found stays false and the caller uses score and
// fallback.
BotSteering::Detour BotSteering::FirstClearTurn(const BotView& view, Vec2 wanted, float need, int side,
                                                const ObstacleProbe& obstacles) const {
    Detour detour;
    if (!(_settings.turnStep > 0.0f)) return detour;
    for (float turn = _settings.turnStep; turn <= _settings.maxTurn; turn += _settings.turnStep) {
        const Vec2 way = Rotate(wanted, static_cast<float>(side) * turn);
        // This skips instead of stopping because a wider turn can come down again: from (1, 0)
        // counter-clockwise, 90 degrees points straight up but 160 has a y of only 0.34.
        if (way.y > _settings.maxClimb) continue;
        const float free = FreeWay(view.tip, way, obstacles, _settings.lookAhead);
        const bool poison = MeetsPoison(view, way);
        if (free >= need && !poison) {
            detour.found = true;
            detour.turn = turn;
            detour.way = way;
            return detour;
        }
        // Free length lies between 0 and lookAhead, so taking off twice that ranks every way with
        // poison below every way without it.
        const float score = free - (poison ? 2.0f * _settings.lookAhead : 0.0f);
        if (score > detour.score) {
            detour.score = score;
            detour.fallback = way;
        }
    }
    return detour;
}

}  // namespace rw::app
