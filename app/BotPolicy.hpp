// The autoplay bot: a simulated player that steers toward water and around rocks and poison
// (BotSteering on what SceneObserver sees), buys upgrades by a named rule on the start screen
// (UpgradeBuyer) and presses the reward button when it shows more than continue would pay.
// With habits it plays like a person: it reacts late, its aim wanders, it sees rocks only when they
// are near and it misses some of the waters it heads for (seeded, so a seed plays the same).
#pragma once

#include <cstdint>
#include <vector>

#include "app/BotSteering.hpp"
#include "app/SceneObserver.hpp"
#include "app/SimRunner.hpp"
#include "app/UpgradeBuyer.hpp"

namespace rw::app {

class BotPolicy : public SimPolicy {
public:
    /// How a person's play differs from the bot's exact one (all 0: the exact bot).
    struct Habits {
        float reactionSeconds = 0;  ///< the joystick follows what was decided this long ago
        float aimNoise = 0;         ///< degrees the aim wanders either way
        float aimNoiseSeconds = 1;  ///< how long one wander lasts
        float missChance = 0;       ///< share of the waters headed for that are passed over all the same
        std::uint64_t seed = 1;
    };

    explicit BotPolicy(UpgradeBuyer::Rule rule = UpgradeBuyer::Rule::Cheapest) : _buyer(rule) {}
    BotPolicy(UpgradeBuyer::Rule rule, const BotSteering::Settings& steering, const Habits& habits);
    /// The casual player (who buys by UpgradeBuyer::Rule::Helpful): reacts a quarter of a second late,
    /// its aim off by up to 10 degrees, sees rocks only close ahead, looks for a way down only as far as
    /// the screen shows and misses about one water in seven.
    static BotSteering::Settings CasualSteering();
    static Habits CasualHabits(std::uint64_t seed);

    void OnStartScreen(SimRunner& runner) override;
    void Steer(SimRunner& runner, float& horizontal, float& vertical) override;
    /// Watches the reward button for up to one swing of the needle and takes it as soon as it shows
    /// more than the run's payout; false (continue) when it never does or cannot be pressed.
    bool TakeReward(SimRunner& runner) override;

    const BotSteering& Steering() const { return _steering; }

private:
    struct Decision {
        double time = 0;
        engine::Vec2 direction{0, -1};
    };

    /// The next number of the policy's own random sequence, in [0, 1).
    float Random();
    /// `direction` turned by the aim's current wander, never steeper upward than the steering allows.
    engine::Vec2 Wander(engine::Vec2 direction, double now);
    /// The newest decision made at least the reaction time before `now` (straight down before any).
    engine::Vec2 Delayed(double now) const;

    UpgradeBuyer _buyer;
    SceneObserver _observer;
    BotSteering _steering;
    Habits _habits;
    std::uint64_t _random = 0;
    std::vector<Decision> _decisions;  // a ring, newest at _newest
    std::size_t _newest = 0;
    std::size_t _count = 0;
    bool _hadTarget = false;
    engine::Vec2 _lastTarget{};
    float _wander = 0;         // degrees
    double _wanderUntil = -1;  // game time
};

}  // namespace rw::app
