// The game flow through the real scene, headless, on a data folder prepared by each test: the level
// and balance a start shows, what a version change keeps, what leaving in the middle of a run saves,
// and how the summary's payout reaches the wallet.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/HeadlessGame.hpp"
#include "app/SimRunner.hpp"
#include "app/TemporaryFolder.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Time.hpp"
#include "engine/storage/DataFolder.hpp"
#include "engine/storage/Preferences.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/flow/GameManager.hpp"
#include "game/flow/VibrationManager.hpp"
#include "game/root/GrowRoot.hpp"
#include "game/root/RootManager.hpp"
#include "game/saves/SaveSystem.hpp"
#include "game/screens/MoneyUI.hpp"
#include "game/screens/RewardedBoost.hpp"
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
        engine::Subscription credited;
        DownPolicy policy;
        policy.onSummary = [&](app::SimRunner& runner) {
            total = runner.CurrentRun().result.TotalMoney();
            credited = game.Game()->GetWallet().BalanceChanged.Add([&](int balance) { credits.push_back(balance); });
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

// With the boost block switched on, the reward button pauses the game (time scale 0), and 0.2 s of
// real time later credits the amount its needle showed at the press, resumes and closes the summary;
// a second press or a late continue pays nothing more.
TEST_F(GameFlow, TheRewardPausesForTwoTenthsOfRealTimeAndPaysWhatTheNeedleShowedOnce) {
    Prepare(kPlayer, kRoots);
    struct Seen {
        double pressedAt = -1, rewardedAt = -1;
        double gameTimeAtPress = -1, gameTimeAtReward = -1;
        float scaleWhilePaused = -1, scaleAfter = -1;
        bool runningWhilePaused = true;
        int shownAtPress = -1, base = -1, rewarded = -1;
        std::vector<int> credits;
        int showingAd = 0;
        std::vector<float> scalesDuringTheWait;
    } seen;
    {
        HeadlessGame::Options options = Options();
        options.showBoost = true;
        HeadlessGame game(options);
        engine::Subscriptions watching;
        DownPolicy policy;
        policy.onSummary = [&](app::SimRunner& runner) {
            seen.base = runner.CurrentRun().result.TotalMoney();
            auto* boost = game.Scene().FindObjectOfType<RewardedBoost>(true);
            GameManager* manager = game.Game();
            watching.Add(
                manager->GetWallet().BalanceChanged.Add([&](int balance) { seen.credits.push_back(balance); }));
            // Subscribed after the game flow manager, so these see the state its handlers left.
            watching.Add(boost->ShowingAd.Add([&, boost, manager] {
                ++seen.showingAd;
                seen.pressedAt = engine::Time::RealTime();
                seen.gameTimeAtPress = engine::Time::GameTime();
                seen.scaleWhilePaused = engine::Time::TimeScale();
                seen.runningWhilePaused = manager->IsGameRunning();
                seen.shownAtPress = boost->CurrentReward();
            }));
            watching.Add(boost->Rewarded.Add([&](int amount) {
                seen.rewardedAt = engine::Time::RealTime();
                seen.gameTimeAtReward = engine::Time::GameTime();
                seen.scaleAfter = engine::Time::TimeScale();
                seen.rewarded = amount;
            }));
            EXPECT_TRUE(runner.Click("RewardButton"));
            runner.Click("RewardButton");  // a second press while paused
            while (seen.rewardedAt < 0 && engine::Time::RealTime() - seen.pressedAt < 1.0) {
                seen.scalesDuringTheWait.push_back(engine::Time::TimeScale());
                game.Frame();
            }
            return false;  // the runner then presses continue while the summary folds away
        };
        app::SimRunner runner(game, policy);
        const int reloads = game.Engine().ReloadCount();
        app::RunRecord record;
        std::string error;
        runner.PlayRun(record, error);
        EXPECT_TRUE(game.RunUntil([&] { return game.Engine().ReloadCount() > reloads; }, 5.0f));
        game.RunFor(1.0f);
    }
    ASSERT_GT(seen.base, 0);
    EXPECT_EQ(seen.showingAd, 1);
    EXPECT_EQ(seen.scaleWhilePaused, 0.0f);
    EXPECT_FALSE(seen.runningWhilePaused);
    for (float scale : seen.scalesDuringTheWait) EXPECT_EQ(scale, 0.0f);
    EXPECT_NEAR(seen.rewardedAt - seen.pressedAt, 0.2, 1.0 / 60 + 1e-6) << "0.2 s of real time";
    EXPECT_EQ(seen.gameTimeAtReward, seen.gameTimeAtPress) << "no game time passes while paused";
    EXPECT_EQ(seen.scaleAfter, 1.0f);
    EXPECT_EQ(seen.rewarded, seen.shownAtPress);
    EXPECT_TRUE(seen.rewarded == 2 || seen.rewarded % seen.base == 0) << "a band's multiple of the base reward";
    EXPECT_GT(seen.rewarded, seen.base) << "the content's bands all multiply";
    ASSERT_EQ(seen.credits.size(), 1u) << "credited once";
    EXPECT_EQ(seen.credits[0], kPlayer.Money + seen.rewarded);
    EXPECT_EQ(Load<PlayerProgress>().Money, kPlayer.Money + seen.rewarded);
}

// --- where the screens put things -----------------------------------------------------------------

/// An object of the game scene by its path from the scene's root.
engine::GameObject& At(HeadlessGame& game, const std::string& path) {
    std::vector<engine::GameObject*> roots;
    game.Scene().RootObjects(roots);
    for (engine::GameObject* root : roots)
        if (engine::Transform* t = root->transform().Find(path)) return t->object();
    ADD_FAILURE() << "no " << path;
    return *roots.front();
}
/// The drawn bounds of a UI element in canvas units (the canvas is 1080 × 1920).
engine::ui::Rect Bounds(HeadlessGame& game, const std::string& path) {
    engine::Transform* t = &At(game, path).transform();
    engine::Vec2 c[4];
    t->object().GetComponent<engine::ui::RectTransform>()->GetWorldCorners(c);
    engine::ui::Rect r{c[0], c[0]};
    for (const engine::Vec2& p : c) {
        r.min = {std::min(r.min.x, p.x), std::min(r.min.y, p.y)};
        r.max = {std::max(r.max.x, p.x), std::max(r.max.y, p.y)};
    }
    return r;
}
std::string Describe(const engine::ui::Rect& r) {
    return "(" + std::to_string(r.min.x) + ", " + std::to_string(r.min.y) + ")..(" + std::to_string(r.max.x) + ", " +
           std::to_string(r.max.y) + ")";
}
void ExpectInside(HeadlessGame& game, const std::string& path, const char* when) {
    const engine::ui::Rect r = Bounds(game, path);
    EXPECT_TRUE(r.min.x >= -0.5f && r.min.y >= -0.5f && r.max.x <= 1080.5f && r.max.y <= 1920.5f)
        << path << " " << when << " is not on the canvas: " << Describe(r);
    EXPECT_GT(r.Size().x * r.Size().y, 0.0f) << path << " " << when;
}
void ExpectOutside(HeadlessGame& game, const std::string& path, const char* when) {
    const engine::ui::Rect r = Bounds(game, path);
    EXPECT_TRUE(r.max.x <= 0.5f || r.min.x >= 1079.5f || r.max.y <= 0.5f || r.min.y >= 1919.5f)
        << path << " " << when << " still shows on the canvas: " << Describe(r);
}

// Everything the game hides by moving it is really off the canvas when hidden, and on it when shown.
TEST_F(GameFlow, WhatTheScreensHideByMovingIsOffTheCanvasAndWhatTheyShowIsOnIt) {
    Prepare(kPlayer, kRoots);
    HeadlessGame game(Options());
    ExpectInside(game, "UI", "(the canvas)");
    EXPECT_EQ(Bounds(game, "UI").Size(), engine::Vec2(1080, 1920));
    double startedAt = -1;
    bool checkedRun = false;
    struct Start : DownPolicy {
        std::function<void()> atStart;
        std::function<void()> everyFrame;
        void OnStartScreen(app::SimRunner&) override { atStart(); }
        void Steer(app::SimRunner& r, float& h, float& v) override {
            everyFrame();
            DownPolicy::Steer(r, h, v);
        }
    } start;
    start.atStart = [&] {
        game.RunFor(1.0f);  // the start screen's entrances are over
        for (const char* path :
             {"UI/MoneyCounter", "UI/Settings/SettingsButton", "UI/UpgradeMenu", "UI/StartScreen/StartButton"})
            ExpectInside(game, path, "on the start screen");
        EXPECT_FALSE(At(game, "UI/DepthGauge").ActiveInHierarchy());
    };
    start.everyFrame = [&] {
        if (startedAt < 0) startedAt = engine::Time::GameTime();
        if (!checkedRun && engine::Time::GameTime() - startedAt >= 1.2) {
            checkedRun = true;
            ExpectOutside(game, "UI/MoneyCounter", "during a run");
            ExpectOutside(game, "UI/Settings/SettingsButton", "during a run");
            const auto& menu = At(game, "UI/UpgradeMenu");
            if (menu.ActiveInHierarchy()) ExpectOutside(game, "UI/UpgradeMenu", "during a run");
            ExpectInside(game, "UI/DepthGauge", "during a run");
        }
    };
    start.onSummary = [&](app::SimRunner&) {
        ExpectOutside(game, "UI/DepthGauge", "on the summary");
        ExpectInside(game, "UI/MoneyCounter", "on the summary");
        for (const char* path : {"UI/Summary/Panel", "UI/Summary/Panel/ContinueButton", "UI/Summary/Panel/DepthBlock",
                                 "UI/Summary/Panel/MoneyBlock"})
            ExpectInside(game, path, "on the summary");
        return false;
    };
    app::SimRunner player(game, start);
    app::RunRecord record;
    std::string error;
    ASSERT_TRUE(player.PlayRun(record, error)) << error;
    EXPECT_TRUE(checkedRun);
}

}  // namespace
}  // namespace rw::test
