/*
 * Checks the wallet's arithmetic and events, the value and price rules of an upgrade, and the
 * choice between beginning a tutorial and running its default action. The upgrade tests share a
 * fixture whose block consults a fake game, so moving the game level or the wallet after Init
 * changes what the block answers. The tutorial tests call static functions whose progress lives in
 * the preferences, so they reset those before anything else.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/diagnostics/Log.hpp"
#include "engine/storage/Preferences.hpp"
#include "game/economy/ParameterBlock.hpp"
#include "game/economy/Wallet.hpp"
#include "game/flow/GameConfig.hpp"
#include "game/flow/GameOverData.hpp"
#include "game/flow/IGameData.hpp"
#include "game/tutorials/TutorialManager.hpp"
#include "game/tutorials/TutorialProvider.hpp"
#include "tests/support/EngineHarness.hpp"
#include "tests/support/FakeGame.hpp"

namespace rw::test {
namespace {

TEST(Wallet, PurchasesAndEvents) {
    Wallet w;
    std::vector<int> seen;
    const engine::Subscription heard = w.BalanceChanged.Add([&](int b) { seen.push_back(b); });
    w.SetBalance(100);
    w.SetBalance(100);  // the same value is announced again
    EXPECT_TRUE(w.TryPurchase(100));
    EXPECT_EQ(w.Balance(), 0);
    EXPECT_FALSE(w.TryPurchase(1));
    EXPECT_EQ(seen, (std::vector<int>{100, 100, 0}));
    w.SetBalance(50);
    EXPECT_FALSE(w.TryPurchase(51));
    EXPECT_EQ(seen.size(), 4u);  // a failed purchase raises nothing
}

// Both sums stop at the largest int: five below it plus 1000 gives the maximum, and so does the
// maximum plus a bonus of 10.
TEST(Wallet, EarningNeverWrapsTheBalanceNegative) {
    Wallet w;
    w.SetBalance(std::numeric_limits<int>::max() - 5);
    w.Earn(1000);
    EXPECT_EQ(w.Balance(), std::numeric_limits<int>::max());
    GameOverData d;
    d.earnedMoney = std::numeric_limits<int>::max();
    d.bonusMoney = 10;
    EXPECT_EQ(d.TotalMoney(), std::numeric_limits<int>::max());
}

// Level n is worth 10 + 2(n - 1), and each of the four rows expects one upgrade, so S is 3 at game
// level 4. The block shares the param object, which lets a test adjust the limits before Init.
struct BlockFixture : ::testing::Test {
    FakeGame game;
    ParameterBlock block;
    std::shared_ptr<UpgradeParameter> param = std::make_shared<UpgradeParameter>();
    BlockFixture() {
        auto set = std::make_shared<LevelsSet>();
        for (int i = 0; i < 4; ++i) set->Levels.push_back(LevelConfigPair{{}, 1, 1.0f});
        game.config.LevelsSet = set;
        param->BaseValue = 10;
        param->_valueProgression = {ProgressionType::Arithmetic, 2, 1};
        param->_costProgression = {ProgressionType::Arithmetic, 100, 1};
        param->_startCost = 12;
        block.Config = param;
    }
};

// Level 5 is worth 10 + 2*4 = 18; shifted back by 3 it counts as level 2, worth 12. The geometric
// level 3 is worth 10*2*2 = 40 and shifts to level 0, one halving below the base of 10.
TEST_F(BlockFixture, NormalizedValueIsShiftedBackByTheExpectedUpgrades) {
    block.Init(5, game);
    game.level = 4;  // S = 3 upgrades expected before level 4
    EXPECT_FLOAT_EQ(block.CurrentValue(), 18.0f);
    EXPECT_FLOAT_EQ(block.CurrentNormalizedValue(), 12.0f);
    param->_valueProgression = {ProgressionType::Geometric, 0, 2};
    ParameterBlock geometric;
    geometric.Config = param;
    geometric.Init(3, game);
    EXPECT_FLOAT_EQ(geometric.CurrentNormalizedValue(), 5.0f);  // 40 / 8: below the base value
    game.level = 1;
    EXPECT_FLOAT_EQ(geometric.CurrentNormalizedValue(), geometric.CurrentValue());
}

TEST_F(BlockFixture, AvailabilityFollowsTheWallet) {
    block.Init(1, game);
    EXPECT_FALSE(block.IsUpgradeAvailable());  // the first price is 12 rounded up to 15
    game.wallet.SetBalance(15);
    EXPECT_TRUE(block.IsUpgradeAvailable());
    game.wallet.SetBalance(14);
    EXPECT_FALSE(block.IsUpgradeAvailable());
}

// Level 4 has no price to look up, as GetLevel throws for it. IsUpgradeAvailable must therefore
// answer false at the maximum without letting that exception out, however much money there is.
TEST_F(BlockFixture, AtTheMaximumNothingIsAvailable) {
    param->IsLimited = true;
    param->MaxLevel = 3;
    block.Init(3, game);
    game.wallet.SetBalance(1'000'000);
    EXPECT_FALSE(block.IsUpgradeAvailable());
    EXPECT_THROW(block.Config->GetLevel(4), std::out_of_range);
}

// ---- tutorial sequencing ----

class StepTutorial : public Tutorial {
public:
    int begun = 0;
    // Beginning only counts; the tutorial stays unfinished until the test calls Finish, so the
    // state in between can be checked.
    void Begin() override { ++begun; }
    void Finish() { End(); }
};

TEST(TutorialManager, DecisionTable) {
    EngineHarness h;
    engine::Preferences::ResetForTests();
    auto* holder = h.Scene().CreateObject("Tutorials");
    std::vector<StepTutorial*> t;
    engine::Json paths = engine::Json::array();
    for (int i = 0; i < 4; ++i) {
        auto* o = h.Scene().CreateObject("T" + std::to_string(i), &holder->transform());
        t.push_back(o->AddComponent<StepTutorial>());
        paths.push_back("T" + std::to_string(i));
    }
    auto* provider = holder->AddComponent<TutorialProvider>();
    engine::Schema<TutorialProvider> schema;
    TutorialProvider::DescribeSettings(schema);
    // The context carries holder, from which the names T0 to T3 lead to its children. Their order
    // in the list gives the tutorial index, so index i is t[i].
    schema.Load(*provider, {{"_tutorials", paths}}, engine::LoadContext("test", holder), "");

    int defaults = 0;
    auto count = [&] { ++defaults; };
    // First start: the key is created with -1 and tutorial 0 begins instead of the default.
    EXPECT_FALSE(engine::Preferences::HasKey(TutorialManager::LAST_TUTORIAL_KEY));
    TutorialManager::BeginOrDoDefault(0, count);
    EXPECT_EQ(engine::Preferences::GetInt(TutorialManager::LAST_TUTORIAL_KEY, 99), -1);
    EXPECT_EQ(t[0]->begun, 1);
    EXPECT_EQ(defaults, 0);

    // Tutorial 1 begun through the plain form ends as 1, which also marks 0 ended.
    TutorialManager::BeginOrDoDefault(1, count, nullptr);
    t[1]->Finish();
    EXPECT_EQ(TutorialManager::GetLastEndedTutorial(), 1);
    EXPECT_EQ(defaults, 0);

    // "IfEnded" forms begin only the very next one.
    TutorialManager::BeginIfEndedAndDoDefult(3, count);
    // With 1 as the last ended, 3 is not next, so its default runs at once. Tutorial 2 is next, so
    // it begins and its default waits for the end.
    EXPECT_EQ(defaults, 1);
    TutorialManager::BeginIfEndedAndDoDefult(2, count);
    EXPECT_EQ(t[2]->begun, 1);
    EXPECT_EQ(defaults, 1);
    t[2]->Finish();  // ends, then the default runs
    EXPECT_EQ(defaults, 2);
    EXPECT_EQ(TutorialManager::GetLastEndedTutorial(), 2);

    TutorialManager::Skip(3);
    TutorialManager::Skip(1);  // never goes down
    EXPECT_EQ(TutorialManager::GetLastEndedTutorial(), 3);
    // Indices 0 to 3 now count as ended, so each call runs the default at once: 2 + 4 = 6.
    for (int i = 0; i <= 3; ++i) TutorialManager::BeginOrDoDefault(i, count);
    EXPECT_EQ(defaults, 6);

    engine::LogCapture log;
    TutorialManager::ResetProgress();
    EXPECT_EQ(TutorialManager::GetLastEndedTutorial(), -1);
    TutorialManager::BeginOrDoDefault(7, count);
    EXPECT_TRUE(log.Contains("Tutorial index out of range. Tutorials count: 4"));
    EXPECT_EQ(defaults, 6);  // nothing begins and the default does not run either
}

// A missing provider must not block the caller, so the default still runs. It would also run for a
// tutorial already ended; the reset rules that out, and the log line shows which path was taken.
TEST(TutorialManager, WithoutAProviderTheDefaultRunsOnce) {
    EngineHarness h;
    engine::Preferences::ResetForTests();
    engine::LogCapture log;
    int defaults = 0;
    TutorialManager::BeginOrDoDefault(0, [&] { ++defaults; });
    EXPECT_EQ(defaults, 1);
    EXPECT_TRUE(log.Contains("No TutorialProvider found."));
}

}  // namespace
}  // namespace rw::test
