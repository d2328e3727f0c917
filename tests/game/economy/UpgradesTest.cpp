// The five upgrades of the game's content: their pages in the upgrade menu as the wallet changes and
// purchases happen, the highest level, and the values the root plays with on later game levels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/content/TemplateLibrary.hpp"
#include "engine/diagnostics/Log.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Label.hpp"
#include "game/economy/ParameterBlock.hpp"
#include "game/economy/Wallet.hpp"
#include "game/flow/GameComponents.hpp"
#include "game/flow/GameConfig.hpp"
#include "game/flow/IGameData.hpp"
#include "game/level/LevelsSet.hpp"
#include "game/screens/UpgradePageUI.hpp"
#include "tests/support/FakeGame.hpp"
#include "tests/support/ScreenTestSupport.hpp"
#include "utils/PelnorExtensions.hpp"

namespace rw::test {
namespace {

using engine::GameObject;
using engine::ui::Label;

struct Upgrade {
    const char* asset;
    const char* page;  // page of the upgrade menu, and the suffix of its buttons
};
const Upgrade kUpgrades[] = {{"config/upgrades/speed.json", "Speed"},
                             {"config/upgrades/water.json", "Water"},
                             {"config/upgrades/number.json", "Number"},
                             {"config/upgrades/length.json", "Length"},
                             {"config/upgrades/bonus.json", "Bonus"}};

class UpgradeMenu : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        RegisterAllComponents();  // the configuration names the level templates
        game.config = *engine::TemplateLibrary::Instance().Asset<GameConfig>("config/game.json");
        menu = SpawnContent("ui/upgrade_menu.json");
        h.Frame(0.05f);
    }
    void TearDown() override {
        block.Unbind();
        ScreenFixture::TearDown();
    }
    /// Binds the block to `upgrade`'s asset and page at `level`.
    void Bind(const Upgrade& upgrade, int level) {
        block.Unbind();
        page = std::string("Pages/") + upgrade.page;
        At(menu, page).SetActive(true);  // as the tabs open it
        block.Config = engine::TemplateLibrary::Instance().Asset<UpgradeParameter>(upgrade.asset);
        block.UI = engine::Ref<UpgradePageUI>(Get<UpgradePageUI>(menu, page));
        block.Init(level, game);
        suffix = upgrade.page;
    }
    std::string Text(const std::string& path) { return Get<Label>(menu, page + "/" + path)->Text(); }
    bool Shown(const std::string& path) { return At(menu, page + "/" + path).ActiveSelf(); }
    /// Buy state: buy button and marker shown, and the "!" on the page's tab unless at the maximum;
    /// free state: only the free button.
    void ExpectState(bool buy, const std::string& why, bool max = false) {
        EXPECT_EQ(Shown("Buy" + suffix), buy) << why;
        EXPECT_EQ(Shown("Available"), buy) << why;
        EXPECT_EQ(Shown("Free" + suffix), !buy) << why;
        EXPECT_EQ(At(menu, "Tabs/Tab" + suffix + "/Badge").ActiveSelf(), buy && !max) << why << ": the tab's badge";
    }
    void Press(const std::string& button) { Get<engine::ui::Button>(menu, page + "/" + button)->OnClick.Invoke(); }

    FakeGame game;
    ParameterBlock block;
    GameObject* menu = nullptr;
    std::string page;
    std::string suffix;
};

TEST_F(UpgradeMenu, EachPageShowsItsLevelAndPriceAndBuysOnlyAtTheFullPrice) {
    for (const Upgrade& upgrade : kUpgrades) {
        SCOPED_TRACE(upgrade.page);
        game.wallet.SetBalance(0);
        Bind(upgrade, 1);
        const int price = block.Config->GetLevel(2).Cost;
        const std::string priceText = PelnorExtensions::ToShortString(price) + "<sprite index=0>";
        EXPECT_EQ(Text("Level"), "等级 1");
        EXPECT_EQ(Text("Buy" + suffix + "/Price"), priceText);
        EXPECT_EQ(Text("Free" + suffix + "/Price"), priceText);
        // The page follows every balance change: one coin short, exactly the price, one above.
        struct Case {
            int balance;
            bool buy;
        };
        for (const Case c : {Case{price - 1, false}, Case{price, true}, Case{price + 1, true}, Case{0, false}}) {
            game.wallet.SetBalance(c.balance);
            ExpectState(c.buy, "balance " + std::to_string(c.balance) + ", price " + std::to_string(price));
            EXPECT_EQ(block.IsUpgradeAvailable(), c.buy) << c.balance;
        }

        // The free button never buys: it does not even ask.
        game.wallet.SetBalance(price - 1);
        int asked = 0;
        engine::Subscription asking = block.UI->BuyButtonClicked.Add([&] { ++asked; });
        Press("Free" + suffix);
        asking.Reset();
        EXPECT_EQ(asked, 0);
        EXPECT_EQ(game.wallet.Balance(), price - 1);
        EXPECT_EQ(block.CurrentLevel(), 1);
        // A buy press that cannot be paid (the buy button pressed as the money went) changes nothing.
        {
            engine::LogCapture log;
            Press("Buy" + suffix);
            EXPECT_TRUE(log.Contains("Not enough money"));
        }
        EXPECT_EQ(block.CurrentLevel(), 1);
        EXPECT_EQ(game.wallet.Balance(), price - 1);

        // Exactly the price buys and leaves nothing: the page moves on to level 2 and its price.
        int upgraded = 0;
        engine::Subscription counting = block.Upgraded.Add([&] { ++upgraded; });
        game.wallet.SetBalance(price);
        Press("Buy" + suffix);
        counting.Reset();
        EXPECT_EQ(upgraded, 1);
        EXPECT_EQ(game.wallet.Balance(), 0);
        EXPECT_EQ(block.CurrentLevel(), 2);
        EXPECT_EQ(Text("Level"), "等级 2");
        const int next = block.Config->GetLevel(3).Cost;
        EXPECT_GT(next, price);
        EXPECT_EQ(Text("Free" + suffix + "/Price"), PelnorExtensions::ToShortString(next) + "<sprite index=0>");
        ExpectState(false, "after the purchase");
        // Enough for the next level but not the one after: a purchase leaves the free state.
        game.wallet.SetBalance(next + next / 2);
        Press("Buy" + suffix);
        EXPECT_EQ(block.CurrentLevel(), 3);
        EXPECT_EQ(game.wallet.Balance(), next / 2);
        ExpectState(false, "the second purchase left less than the next price");
    }
}

TEST_F(UpgradeMenu, AtTheHighestLevelThePageShowsMaxAndIgnoresPressesAndMoney) {
    const Upgrade& number = kUpgrades[2];
    const int top = engine::TemplateLibrary::Instance().Asset<UpgradeParameter>(number.asset)->MaxLevel;
    ASSERT_TRUE(engine::TemplateLibrary::Instance().Asset<UpgradeParameter>(number.asset)->IsLimited);
    game.wallet.SetBalance(1'000'000);
    Bind(number, top - 1);
    EXPECT_TRUE(block.IsUpgradeAvailable());
    Press("BuyNumber");
    EXPECT_EQ(block.CurrentLevel(), top);
    EXPECT_EQ(Text("Level"), "等级 " + std::to_string(top));
    EXPECT_EQ(Text("BuyNumber/Price"), "MAX");
    ExpectState(true, "at the maximum", true);
    const int balance = game.wallet.Balance();
    EXPECT_FALSE(block.IsUpgradeAvailable());
    int upgraded = 0;
    const engine::Subscription counting = block.Upgraded.Add([&] { ++upgraded; });
    Press("BuyNumber");
    game.wallet.SetBalance(0);  // a balance change leaves the page alone
    EXPECT_EQ(Text("BuyNumber/Price"), "MAX");
    ExpectState(true, "at the maximum, no money", true);
    EXPECT_EQ(block.CurrentLevel(), top);
    EXPECT_EQ(upgraded, 0);
    EXPECT_GT(balance, 0);
    EXPECT_THROW(block.Config->GetLevel(top + 1), std::out_of_range);
}

TEST_F(UpgradeMenu, APressPlaysTheSoundTicksAndBouncesBothButtons) {
    Bind(kUpgrades[1], 1);
    Press("FreeWater");
    EXPECT_EQ(Haptics(engine::HapticType::Selection), 1);
    float largest = 1;
    for (int i = 0; i < 6; ++i) {
        h.Frame(0.05f);
        largest = std::max(largest, ScaleX(menu, "Pages/Water/BuyWater"));
        EXPECT_EQ(ScaleX(menu, "Pages/Water/BuyWater"), ScaleX(menu, "Pages/Water/FreeWater"));
    }
    EXPECT_GT(largest, 1.02f);
    // A press 0.3 s in restarts the bounce: a frame later the old one would be swinging below 1.
    Press("FreeWater");
    EXPECT_EQ(Haptics(engine::HapticType::Selection), 2);
    h.Frame(0.05f);
    EXPECT_GT(ScaleX(menu, "Pages/Water/FreeWater"), 1.02f);
    h.Frames(9, 0.05f);
    EXPECT_FLOAT_EQ(ScaleX(menu, "Pages/Water/FreeWater"), 1.0f);
    EXPECT_EQ(block.CurrentLevel(), 1);  // the free button never buys
}

// All five pages follow the one wallet: a purchase on one page leaves every other page in the state
// the remaining money affords.
TEST_F(UpgradeMenu, APurchaseOnOnePageSwitchesTheOthersByWhatIsLeft) {
    ParameterBlock blocks[std::size(kUpgrades)];
    int prices[std::size(kUpgrades)];
    int dearest = 0, cheapest = 0;
    for (std::size_t i = 0; i < std::size(kUpgrades); ++i) {
        At(menu, std::string("Pages/") + kUpgrades[i].page).SetActive(true);
        blocks[i].Config = engine::TemplateLibrary::Instance().Asset<UpgradeParameter>(kUpgrades[i].asset);
        blocks[i].UI = engine::Ref<UpgradePageUI>(Get<UpgradePageUI>(menu, std::string("Pages/") + kUpgrades[i].page));
        blocks[i].Init(1, game);
        prices[i] = blocks[i].Config->GetLevel(2).Cost;
        if (prices[i] > prices[dearest]) dearest = static_cast<int>(i);
        if (prices[i] < prices[cheapest]) cheapest = static_cast<int>(i);
    }
    ASSERT_GT(prices[dearest], prices[cheapest]);
    game.wallet.SetBalance(prices[dearest]);
    auto buyShown = [&](std::size_t i) {
        return At(menu, std::string("Pages/") + kUpgrades[i].page + "/Buy" + kUpgrades[i].page).ActiveSelf();
    };
    for (std::size_t i = 0; i < std::size(kUpgrades); ++i) EXPECT_TRUE(buyShown(i)) << kUpgrades[i].page;
    Get<engine::ui::Button>(menu, std::string("Pages/") + kUpgrades[cheapest].page + "/Buy" + kUpgrades[cheapest].page)
        ->OnClick.Invoke();
    const int left = prices[dearest] - prices[cheapest];
    EXPECT_EQ(game.wallet.Balance(), left);
    for (std::size_t i = 0; i < std::size(kUpgrades); ++i) {
        const int next = static_cast<int>(i) == cheapest ? blocks[i].Config->GetLevel(3).Cost : prices[i];
        EXPECT_EQ(buyShown(i), left >= next) << kUpgrades[i].page << ": " << left << " left, price " << next;
    }
    for (ParameterBlock& b : blocks) b.Unbind();
}

// On a later game level, speed and water play with the value of the level bought minus the upgrades
// the level table expects by then (S): the value of level CurrentLevel − S, extended below level 1.
TEST_F(UpgradeMenu, SpeedAndWaterAreShiftedBackByTheUpgradesTheTableExpects) {
    // A table of its own that expects upgrades on some levels and none on others (the shipped one
    // expects none), wrapping after its fourth row.
    auto levels = std::make_shared<LevelsSet>(*game.config.LevelsSet);
    levels->Levels.resize(4);
    const int expects[] = {1, 2, 0, 3};
    for (std::size_t i = 0; i < levels->Levels.size(); ++i) levels->Levels[i].upgradesPerLevel = expects[i];
    game.config.LevelsSet = levels;
    const GameConfig& config = game.config;
    for (const Upgrade& upgrade : {kUpgrades[0], kUpgrades[1]}) {
        const auto asset = engine::TemplateLibrary::Instance().Asset<UpgradeParameter>(upgrade.asset);
        int expected = 0;  // S for the game level below
        for (int level = 1; level <= static_cast<int>(config.LevelsSet->Levels.size()) + 2; ++level) {
            game.level = level;
            for (int bought : {1, 4, 9}) {
                if (asset->IsLimited && bought > asset->MaxLevel) continue;
                Bind(upgrade, bought);
                const int shifted = bought - expected;
                float value;
                if (shifted >= 1) {
                    value = asset->GetLevelValue(shifted);
                } else if (asset->IsValueArithmetic()) {
                    value = asset->BaseValue + asset->_valueProgression.Difference * static_cast<float>(shifted - 1);
                } else {
                    value =
                        asset->BaseValue * std::pow(asset->_valueProgression.Ratio, static_cast<float>(shifted - 1));
                }
                EXPECT_NEAR(block.CurrentNormalizedValue(), value, 1e-4f * std::fabs(value) + 1e-6f)
                    << upgrade.page << " bought " << bought << " on game level " << level << " (S = " << expected
                    << ")";
                EXPECT_FLOAT_EQ(block.CurrentValue(), asset->GetLevelValue(bought));
            }
            expected += config.GetLevelConfig(level).upgradesPerLevel;
        }
        EXPECT_GT(expected, 0) << "the table expects upgrades";
    }
}

}  // namespace
}  // namespace rw::test
