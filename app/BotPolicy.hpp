// The autoplay bot: a simulated player that steers toward water and around rocks and poison
// (BotSteering on what SceneObserver sees), buys upgrades by a named rule on the start screen
// (UpgradeBuyer) and presses the reward button when it shows more than continue would pay.
#pragma once

#include "app/BotSteering.hpp"
#include "app/SceneObserver.hpp"
#include "app/SimRunner.hpp"
#include "app/UpgradeBuyer.hpp"

namespace rw::app {

class BotPolicy : public SimPolicy {
public:
    explicit BotPolicy(UpgradeBuyer::Rule rule = UpgradeBuyer::Rule::Cheapest) : _buyer(rule) {}

    void OnStartScreen(SimRunner& runner) override;
    void Steer(SimRunner& runner, float& horizontal, float& vertical) override;
    /// Watches the reward button for up to one swing of the needle and takes it as soon as it shows
    /// more than the run's payout; false (continue) when it never does or cannot be pressed.
    bool TakeReward(SimRunner& runner) override;

    const BotSteering& Steering() const { return _steering; }

private:
    UpgradeBuyer _buyer;
    SceneObserver _observer;
    BotSteering _steering;
};

}  // namespace rw::app
