// The game flow manager as the run's manager and the upgrade blocks see it: a wallet, a configuration
// and the current level, all set by the test.
#pragma once

#include "game/economy/Wallet.hpp"
#include "game/flow/GameConfig.hpp"
#include "game/flow/IGameData.hpp"

namespace rw::test {

class FakeGame : public IGameData {
public:
    Wallet wallet;
    rw::GameConfig config;
    int level = 1;
    int DifficultyLevel() const override { return level; }
    IFinances& Finances() override { return wallet; }
    const rw::GameConfig& GameConfig() const override { return config; }
};

}  // namespace rw::test
