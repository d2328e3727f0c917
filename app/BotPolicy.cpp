#include "app/BotPolicy.hpp"

#include <cmath>

#include "engine/core/Scene.hpp"
#include "engine/core/Time.hpp"
#include "game/screens/RewardedBoost.hpp"

namespace rw::app {
namespace {
constexpr const char* kRewardButton = "RewardButton";
constexpr float kRewardPatience = 2.5f;            // s of real time: about one swing of the needle
constexpr std::size_t kRememberedDecisions = 256;  // frames; more than any reaction time needs

engine::Vec2 Rotate(engine::Vec2 v, float degrees) {
    const float a = degrees * engine::kDegToRad;
    return {v.x * std::cos(a) - v.y * std::sin(a), v.x * std::sin(a) + v.y * std::cos(a)};
}
}  // namespace

BotPolicy::BotPolicy(UpgradeBuyer::Rule rule, const BotSteering::Settings& steering, const Habits& habits)
    : _buyer(rule), _steering(steering), _habits(habits), _random(habits.seed) {
    _decisions.resize(kRememberedDecisions);
}

BotSteering::Settings BotPolicy::CasualSteering() {
    BotSteering::Settings s;
    s.viewRadius = 7.0f;     // what fits on a phone's screen around the tip
    s.lookAhead = 1.1f;      // a rock is seen when the tip is nearly on it
    s.openingSearch = 4.0f;  // and gone round by the side that looks nearer
    s.scanDepth = 5.0f;      // a more open way down is looked for on screen only: below the tip
    s.scanWidth = 3.5f;      // and to either side of it
    return s;
}

BotPolicy::Habits BotPolicy::CasualHabits(std::uint64_t seed) {
    Habits h;
    h.reactionSeconds = 0.25f;
    h.aimNoise = 10.0f;
    h.aimNoiseSeconds = 0.7f;
    h.missChance = 0.15f;
    h.seed = seed;
    return h;
}

float BotPolicy::Random() {
    // splitmix64: the same numbers on every machine and standard library.
    std::uint64_t z = (_random += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return static_cast<float>(z >> 40) / static_cast<float>(1ull << 24);
}

void BotPolicy::OnStartScreen(SimRunner& runner) {
    _observer.Forget();
    _steering.Reset();
    _count = 0;
    _hadTarget = false;
    _wanderUntil = -1;
    _buyer.Buy(runner);
}

engine::Vec2 BotPolicy::Wander(engine::Vec2 direction, double now) {
    if (_habits.aimNoise <= 0.0f) return direction;
    if (now >= _wanderUntil) {
        _wander = (2.0f * Random() - 1.0f) * _habits.aimNoise;
        _wanderUntil = now + static_cast<double>(_habits.aimNoiseSeconds);
    }
    engine::Vec2 d = Rotate(direction, _wander);
    const float climb = _steering.GetSettings().maxClimb;
    if (d.y > climb) d = {(d.x < 0.0f ? -1.0f : 1.0f) * std::sqrt(1.0f - climb * climb), climb};
    return d;
}

engine::Vec2 BotPolicy::Delayed(double now) const {
    const double due = now - static_cast<double>(_habits.reactionSeconds);
    for (std::size_t back = 0; back < _count; ++back) {
        const Decision& d = _decisions[(_newest + _decisions.size() - back) % _decisions.size()];
        if (d.time <= due) return d.direction;
    }
    return {0.0f, -1.0f};
}

void BotPolicy::Steer(SimRunner& runner, float& horizontal, float& vertical) {
    if (!_observer.Look(runner.Game())) {
        horizontal = 0.0f;
        vertical = -1.0f;
        return;
    }
    engine::Vec2 direction = _steering.Decide(_observer.View(), _observer);
    if (_decisions.empty()) {  // the exact bot
        horizontal = direction.x;
        vertical = direction.y;
        return;
    }
    // Every water newly headed for gets one chance of being missed.
    if (_steering.HasTarget() && (!_hadTarget || (_steering.Target() - _lastTarget).SqrMagnitude() > 1e-6f)) {
        _lastTarget = _steering.Target();
        if (Random() < _habits.missChance) _steering.PassOver(_lastTarget);
    }
    _hadTarget = _steering.HasTarget();
    const double now = engine::Time::GameTime();
    direction = Wander(direction, now);
    _newest = (_newest + 1) % _decisions.size();
    _decisions[_newest] = Decision{now, direction};
    if (_count < _decisions.size()) ++_count;
    const engine::Vec2 held = Delayed(now);
    horizontal = held.x;
    vertical = held.y;
}

bool BotPolicy::TakeReward(SimRunner& runner) {
    // The summary is fully shown by now: without its boost block there is no reward to wait for.
    if (!runner.IsPressable(kRewardButton)) return false;
    const int payout = runner.CurrentRun().result.TotalMoney();
    const double until = engine::Time::RealTime() + kRewardPatience;
    for (;;) {
        const auto* boost = runner.Game().Scene().FindObjectOfType<RewardedBoost>();
        if (!boost) return false;
        if (runner.IsPressable(kRewardButton) && boost->CurrentReward() > payout) return true;
        if (engine::Time::RealTime() >= until) return false;
        runner.Game().Frame();
    }
}

}  // namespace rw::app
