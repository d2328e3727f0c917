#include "app/BotPolicy.hpp"

#include "engine/Scene.hpp"
#include "engine/Time.hpp"
#include "game/RewardedBoost.hpp"

namespace rw::app {
namespace {
constexpr const char* kRewardButton = "RewardButton";
constexpr float kRewardPatience = 2.5f;  // s of real time: about one swing of the needle
}  // namespace

void BotPolicy::OnStartScreen(SimRunner& runner) {
    _observer.Forget();
    _steering.Reset();
    _buyer.Buy(runner);
}

void BotPolicy::Steer(SimRunner& runner, float& horizontal, float& vertical) {
    if (!_observer.Look(runner.Game())) {
        horizontal = 0.0f;
        vertical = -1.0f;
        return;
    }
    const engine::Vec2 direction = _steering.Decide(_observer.View(), _observer);
    horizontal = direction.x;
    vertical = direction.y;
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
