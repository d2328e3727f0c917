// One upgradable root parameter as the root manager holds it: its level, its value and price from
// its UpgradeParameter asset, its page in the upgrade menu, and the purchase from the wallet.
#pragma once

#include <memory>

#include "engine/core/Event.hpp"
#include "engine/core/Settings.hpp"
#include "game/economy/ParameterInfo.hpp"
#include "game/economy/UpgradeParameter.hpp"
#include "game/screens/UpgradePageUI.hpp"

namespace rw {

class IGameData;
class IFinances;
struct GameConfig;

class ParameterBlock : public ParameterInfo {
public:
    /// Raised after a successful purchase.
    engine::Event<> Upgraded;

    std::shared_ptr<const UpgradeParameter> Config;
    engine::Ref<UpgradePageUI> UI;

    void Init(int level, IGameData& gameData);
    void Unbind();

    int CurrentLevel() const override { return _currentLevel; }
    bool IsUpgradeAvailable() const override;
    float CurrentValue() const { return Config->GetLevelValue(_currentLevel); }
    /// The value at CurrentLevel − S, S being the upgrades the level table expects before this level.
    float CurrentNormalizedValue() const;

    static void DescribeFields(engine::Schema<ParameterBlock>& s);

private:
    IFinances& Finances() const;
    const rw::GameConfig& GameConfig() const;
    void SetLevel(int level);
    bool IsCurrnetLevelMax() const;
    void SetBuyOrFree();
    void OnBalanceChanged(int money);
    void OnBuyButtonClick();
    int NextPrice() const;

    IGameData* _gameData = nullptr;
    engine::Subscriptions _bindings;  // the balance and the buy button, from Init to Unbind
    int _currentLevel = 1;
};

}  // namespace rw
