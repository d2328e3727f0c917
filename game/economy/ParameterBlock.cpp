/*
 * Connects one parameter's level to the wallet, its upgrade asset and its menu page. Init must run
 * first, since the wallet and level table are reached through the game data it stores. From then
 * on a balance change refreshes the price display, and a click buys a level. The page is optional,
 * but Config is used unchecked.
 */
#include "game/economy/ParameterBlock.hpp"

#include "engine/diagnostics/Log.hpp"
#include "game/economy/IFinances.hpp"
#include "game/flow/GameConfig.hpp"
#include "game/flow/IGameData.hpp"
#include "utils/DebugWatcher.hpp"

namespace rw {

void ParameterBlock::DescribeFields(engine::Schema<ParameterBlock>& s) {
    s.Field("Config", &ParameterBlock::Config);
    s.Field("UI", &ParameterBlock::UI);
}

IFinances& ParameterBlock::Finances() const { return _gameData->Finances(); }
const GameConfig& ParameterBlock::GameConfig() const { return _gameData->GameConfig(); }

void ParameterBlock::Init(int level, IGameData& gameData) {
    _gameData = &gameData;
    // Finances() goes through _gameData, so the pointer has to be set before this line.
    _bindings.Add(Finances().BalanceChanged.Add<&ParameterBlock::OnBalanceChanged>(this));
    SetLevel(level);
    if (UI) _bindings.Add(UI->BuyButtonClicked.Add<&ParameterBlock::OnBuyButtonClick>(this));
}

void ParameterBlock::Unbind() { _bindings.Clear(); }

int ParameterBlock::NextPrice() const { return Config->GetLevel(_currentLevel + 1).Cost; }

bool ParameterBlock::IsCurrnetLevelMax() const { return Config->IsLimited && _currentLevel == Config->MaxLevel; }

bool ParameterBlock::IsUpgradeAvailable() const {
    // Must come before NextPrice, because asking a limited parameter for a level above MaxLevel
    // throws.
    if (IsCurrnetLevelMax()) return false;
    return Finances().Balance() >= NextPrice();
}

float ParameterBlock::CurrentNormalizedValue() const {
    int required = 0;
    // At difficulty level 1 the loop does not run, so a equals b and the current value comes back
    // unchanged. With values 10, 12, 14... and 4 upgrades required, b is 18; level 6 is worth 20,
    // and 20 - (18 - 10) gives 12, the value of level 2.
    for (int level = 1; level <= _gameData->DifficultyLevel() - 1; ++level)
        required += GameConfig().GetLevelConfig(level).upgradesPerLevel;
    DebugWatcher::SetInt("Upgrades required", required);
    const float a = Config->GetLevelValue(1);
    const float b = Config->GetLevelValue(required + 1);
    if (Config->IsValueArithmetic()) return CurrentValue() - (b - a);
    return CurrentValue() / (b / a);
}

void ParameterBlock::SetLevel(int level) {
    _currentLevel = level;
    if (!UI) return;
    UI->SetLevel(level);
    if (IsCurrnetLevelMax())
        UI->SetMax();
    else
        SetBuyOrFree();
}

void ParameterBlock::SetBuyOrFree() {
    const int price = NextPrice();
    UI->SetPrice(price);
    UI->SetFree(Finances().Balance() < price);
}

void ParameterBlock::OnBalanceChanged(int) {
    if (!IsCurrnetLevelMax() && UI) SetBuyOrFree();
}

void ParameterBlock::OnBuyButtonClick() {
    if (IsCurrnetLevelMax()) return;
    const int price = NextPrice();
    if (!Finances().TryPurchase(price)) {
        engine::Log::Error("Not enough money");
        return;
    }
    // The level rises before Upgraded is raised, so listeners already read the new level and
    // value.
    SetLevel(_currentLevel + 1);
    Upgraded.Invoke();
}

}  // namespace rw
