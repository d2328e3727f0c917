// The game flow through the real scene, headless, on a data folder prepared by each test: the level
// and balance a start shows, what a version change keeps, what leaving in the middle of a run saves,
// and how the summary's payout reaches the wallet.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <vector>

#include "app/HeadlessGame.hpp"
#include "app/SimRunner.hpp"
#include "app/TemporaryFolder.hpp"
#include "engine/DataFolder.hpp"
#include "engine/Preferences.hpp"
#include "engine/Scene.hpp"
#include "engine/Time.hpp"
#include "game/GameManager.hpp"
#include "game/GrowRoot.hpp"
#include "game/MoneyUI.hpp"
#include "game/RootManager.hpp"
#include "game/SaveSystem.hpp"
#include "game/VibrationManager.hpp"
#include "utils/AudioManager.hpp"

namespace rw::test {
namespace {

namespace fs = std::filesystem;
using app::HeadlessGame;

/// A player well into the game, past every tutorial.
const PlayerProgress kPlayer{1234, 4};
const RootProgress kRoots{0.5f, 1, {3, 2, 2, 1, 2}};

/// Steers straight down and never buys; continues on the summary.
class DownPolicy : public app::SimPolicy {
public:
    std::function<bool(app::SimRunner&)> onSummary = [](app::SimRunner&) { return false; };
    void OnStartScreen(app::SimRunner&) override {}
    void Steer(app::SimRunner&, float& h, float& v) override {
        h = 0;
        v = -1;
    }
    bool TakeReward(app::SimRunner& runner) override { return onSummary(runner); }
};

class GameFlow : public ::testing::Test {
protected:
    app::TemporaryFolder temp{"rw_flow_"};
    const fs::path dir = temp.Path();

    void SetUp() override { SaveSystem::ResetForTests(); }
    void TearDown() override { SaveSystem::ResetForTests(); }

    /// Saves and preferences as a player of version `version` leaves them (no version: the current one).
    void Prepare(const PlayerProgress& player, const RootProgress& roots, const std::string& version = "",
                 int sound = 1, int vibration = 1) {
        const std::string stamp = version.empty() ? CurrentVersion() : version;
        engine::DataFolder::SetOverride(dir);
        ASSERT_TRUE(SaveSystem::SaveData(player, roots));
        engine::Preferences::Open(dir / "preferences.json");
        engine::Preferences::SetString("game_version", stamp);
        engine::Preferences::SetInt("settings-soundEnabled", sound);
        engine::Preferences::SetInt("settings-vibrationEnabled", vibration);
        engine::Preferences::SetInt("last_played_tutorial_index", 3);
        engine::Preferences::Close();
        engine::DataFolder::ClearOverride();
        SaveSystem::ResetForTests();  // the game starts in a new session
    }
    /// The version stamp the game writes on a first launch.
    std::string CurrentVersion() {
        static std::string version;
        if (version.empty()) {
            app::TemporaryFolder first{"rw_flow_version_"};
            HeadlessGame::Options o;
            o.dataDir = first.Path();
            HeadlessGame game(o);
            game.Frame();
            version = engine::Preferences::GetString("game_version");
        }
        return version;
    }
    HeadlessGame::Options Options() const {
        HeadlessGame::Options o;
        o.dataDir = dir;
        return o;
    }
    template <class T>
    T Load() {
        engine::DataFolder::SetOverride(dir);
        T record;
        EXPECT_TRUE(SaveSystem::TryLoadData(record));
        engine::DataFolder::ClearOverride();
        SaveSystem::ResetForTests();
        return record;
    }
    static MoneyUI* Counter(HeadlessGame& game) { return game.Scene().FindObjectOfType<MoneyUI>(true); }
};

TEST_F(GameFlow, TheLevelIsNeverBelowOne) {
    for (const int saved : {0, -5, 1, 3}) {
        Prepare(PlayerProgress{10, saved}, RootProgress{});
        HeadlessGame game(Options());
        game.Frame();
        EXPECT_EQ(game.Engine().ReloadCount(), 0) << "a stamped save is kept";
        EXPECT_EQ(game.Game()->DifficultyLevel(), std::max(saved, 1)) << "saved level " << saved;
        for (const int set : {0, -2, 2}) {
            game.Game()->SetLevel(set);
            EXPECT_EQ(game.Game()->DifficultyLevel(), std::max(set, 1)) << "SetLevel(" << set << ")";
        }
    }
}

TEST_F(GameFlow, TheCounterShowsTheLoadedBalanceAtOnceAndCountsLaterChanges) {
    Prepare(kPlayer, kRoots);
    HeadlessGame game(Options());
    game.Frame();
    ASSERT_EQ(game.Engine().ReloadCount(), 0);
    ASSERT_EQ(game.Game()->GetWallet().Balance(), kPlayer.Money);
    EXPECT_EQ(Counter(game)->Money(), kPlayer.Money);  // shown from the first frame, no count from 0
    game.RunFor(1.0f);
    game.Game()->SetMoney(2000.9f);  // truncated to a whole coin
    game.Frame();
    EXPECT_GT(Counter(game)->Money(), kPlayer.Money);
    EXPECT_LT(Counter(game)->Money(), 2000);
    game.RunFor(0.6f);
    EXPECT_EQ(Counter(game)->Money(), 2000);
    EXPECT_EQ(game.Game()->GetWallet().Balance(), 2000);
}

TEST_F(GameFlow, AVersionChangeWipesProgressButKeepsTheSoundAndVibrationChoices) {
    Prepare(kPlayer, kRoots, "0.0.1-old", 0, 0);
    HeadlessGame game(Options());
    game.Frame();
    EXPECT_EQ(game.Engine().ReloadCount(), 1);
    game.Frame();
    EXPECT_EQ(game.Game()->DifficultyLevel(), 1);
    EXPECT_EQ(game.Game()->GetWallet().Balance(), 0);
    EXPECT_EQ(game.Roots()->Blocks()[0]->CurrentLevel(), 1);
    EXPECT_FLOAT_EQ(game.Roots()->BestDepth(), 0.0f);
    EXPECT_EQ(engine::Preferences::GetInt("settings-soundEnabled", -1), 0);
    EXPECT_EQ(engine::Preferences::GetInt("settings-vibrationEnabled", -1), 0);
    EXPECT_FALSE(AudioManager::IsSoundEnabled);
    EXPECT_FALSE(VibrationManager::IsVibrationEnabled);
    EXPECT_EQ(engine::Preferences::GetInt("last_played_tutorial_index", 99), -1) << "the tutorials start over";
}

TEST_F(GameFlow, LeavingInTheMiddleOfARunKeepsTheProgressOfBeforeIt) {
    Prepare(kPlayer, kRoots);
    {
        HeadlessGame game(Options());
        DownPolicy policy;
        app::SimRunner runner(game, policy);
        game.RunFor(1.5f);
        ASSERT_TRUE(runner.Click("StartButton"));
        game.RunFor(3.0f);
        ASSERT_TRUE(game.Roots()->IsGrowing());
        ASSERT_GT(game.Roots()->Root()->Depth(), 1.0f);
    }  // the application closes: the scene goes and saves
    const PlayerProgress player = Load<PlayerProgress>();
    EXPECT_EQ(player.Money, kPlayer.Money);
    EXPECT_EQ(player.Level, kPlayer.Level);
    const RootProgress roots = Load<RootProgress>();
    EXPECT_FLOAT_EQ(roots.BestDepth, kRoots.BestDepth);
    EXPECT_EQ(roots.Stars, kRoots.Stars);
    EXPECT_EQ(roots.ParameterLevels, kRoots.ParameterLevels);
}

// Continue pays the run's base reward once; it is no reward of a paused game, so the time scale is left
// as it was.
TEST_F(GameFlow, ContinuePaysTheBaseRewardOnceAndLeavesTheTimeScaleAlone) {
    Prepare(kPlayer, kRoots);
    std::vector<int> credits;
    float scaleAfterContinue = -1;
    int total = -1;
    {
        HeadlessGame game(Options());
        DownPolicy policy;
        policy.onSummary = [&](app::SimRunner& runner) {
            total = runner.CurrentRun().result.TotalMoney();
            game.Game()->GetWallet().BalanceChanged.Add([&](int balance) { credits.push_back(balance); });
            engine::Time::SetTimeScale(0.5f);  // as the debug panel's time field can leave it
            EXPECT_TRUE(runner.Click("ContinueButton"));
            scaleAfterContinue = engine::Time::TimeScale();
            return false;  // the runner presses continue again while the summary closes
        };
        app::SimRunner runner(game, policy);
        const int reloads = game.Engine().ReloadCount();
        app::RunRecord record;
        std::string error;
        runner.PlayRun(record, error);
        game.RunUntil([&] { return game.Engine().ReloadCount() > reloads; }, 5.0f);
        game.RunFor(1.0f);
    }
    ASSERT_GT(total, 0);
    EXPECT_EQ(scaleAfterContinue, 0.5f);
    ASSERT_EQ(credits.size(), 1u) << "credited once";
    EXPECT_EQ(credits[0], kPlayer.Money + total);
    EXPECT_EQ(Load<PlayerProgress>().Money, kPlayer.Money + total);
    engine::Time::SetTimeScale(1);
}

}  // namespace
}  // namespace rw::test
