// Whole play-throughs of the real game scene, headless at a realistic frame time.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/HeadlessGame.hpp"
#include "app/SimRunner.hpp"
#include "app/TemporaryFolder.hpp"
#include "engine/content/Localization.hpp"
#include "engine/content/TemplateLibrary.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Time.hpp"
#include "engine/input/Joystick.hpp"
#include "engine/storage/DataFolder.hpp"
#include "engine/storage/IoFaults.hpp"
#include "engine/storage/Preferences.hpp"
#include "engine/storage/StorageSync.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/PointerRouter.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/flow/GameManager.hpp"
#include "game/level/Level.hpp"
#include "game/root/GrowRoot.hpp"
#include "game/root/RootManager.hpp"
#include "game/saves/SaveSystem.hpp"
#include "game/screens/CoinFlightUI.hpp"
#include "game/screens/GameSettings.hpp"
#include "game/screens/MoneyUI.hpp"
#include "game/screens/NoticeUI.hpp"
#include "game/screens/UprightNotice.hpp"
#include "game/tree/Tree.hpp"
#include "game/tree/TreeBranch.hpp"
#include "game/tutorials/TutorialManager.hpp"

namespace rw::test {
namespace {
using app::HeadlessGame;
using app::RunRecord;
using app::SimRunner;

/// Steers straight down and never buys; optionally takes the reward.
class DownPolicy : public app::SimPolicy {
public:
    bool reward = false;
    bool buy = false;
    void OnStartScreen(SimRunner& runner) override {
        // The result of the click is dropped, so a start screen where BuySpeed cannot be pressed
        // does not fail the test; the run simply starts without a purchase.
        if (buy) runner.Click("BuySpeed");
    }
    void Steer(SimRunner&, float& h, float& v) override {
        h = 0;
        v = -1;
    }
    bool TakeReward(SimRunner&) override { return reward; }
};

// Goes through everything the sink has recorded, without a baseline. A test that expects exactly 1
// therefore depends on having its own game and on how many runs that game has played.
int Count(const RecordingAnalyticsSink& sink, AnalyticsOperation op) {
    int n = 0;
    for (const auto& e : sink.Entries()) n += e.operation == op ? 1 : 0;
    return n;
}

// Points the data folder at `dir` for a single load. The result is held in `ok` so that the
// override is cleared on failure as well as on success; left in place, it would redirect later
// storage calls of the process.
template <class T>
bool LoadFrom(const std::filesystem::path& dir, T& record) {
    engine::DataFolder::SetOverride(dir);
    const bool ok = SaveSystem::TryLoadData<T>(record);
    engine::DataFolder::ClearOverride();
    return ok;
}

// GoogleTest builds a new fixture for each test, so each one begins in a fresh folder, with no
// saves and no version stamp: its first frame is a first launch. `dir` is initialised from `temp`
// and must stay declared after it. A test that creates several games hands them the same folder,
// so a later game starts from what the earlier one saved.
class PlayThrough : public ::testing::Test {
protected:
    app::TemporaryFolder temp{"rw_play_"};
    std::filesystem::path dir = temp.Path();
    HeadlessGame::Options Options() {
        HeadlessGame::Options o;
        o.dataDir = dir;
        return o;
    }
};

TEST_F(PlayThrough, FirstLaunchWipesProgressReloadsOnceAndShowsTheStartScreen) {
    HeadlessGame game(Options());
    // Building the game does not reload by itself; the version stamp is acted on during the first
    // frame, so the count is taken on both sides of that frame.
    EXPECT_EQ(game.Engine().ReloadCount(), 0);
    game.Frame();
    EXPECT_EQ(game.Engine().ReloadCount(), 1);  // no version stamp: progress reset and one reload
    EXPECT_TRUE(engine::Preferences::HasKey("game_version"));
    EXPECT_EQ(TutorialManager::GetLastEndedTutorial(), -1);
    game.RunFor(2.0f);
    // Two more seconds must add no reload: the scene that follows the reset finds the stamp just
    // written, and so does not reset again.
    EXPECT_EQ(game.Engine().ReloadCount(), 1);
    EXPECT_EQ(game.Game()->DifficultyLevel(), 1);
    EXPECT_EQ(game.Game()->GetWallet().Balance(), 0);
    DownPolicy policy;
    SimRunner runner(game, policy);
    EXPECT_NE(runner.FindActive("StartButton"), nullptr);
    // Tutorial 0 keeps the upgrade menu and the money counter hidden on the first start.
    EXPECT_EQ(runner.FindActive("UpgradeMenu"), nullptr);
}

TEST_F(PlayThrough, ARunToTheEndPaysOnContinueAndBothRecordsAreSaved) {
    RunRecord first;
    {
        HeadlessGame game(Options());
        DownPolicy policy;
        SimRunner runner(game, policy);
        std::string error;
        ASSERT_TRUE(runner.PlayRun(first, error)) << error;
        EXPECT_GT(first.result.depth, 0.0f);
        EXPECT_GT(first.result.earnedMoney, 0);
        // The wallet of a fresh folder starts at 0, so after continue the balance is the payout of
        // this run and nothing else.
        EXPECT_EQ(first.balance, first.result.TotalMoney());
        EXPECT_EQ(Count(game.Analytics(), AnalyticsOperation::LevelStart), 1);
        EXPECT_EQ(Count(game.Analytics(), AnalyticsOperation::LevelEnd), 1);
    }
    // The scene's destruction saved both records with the values the last scene held.
    PlayerProgress player;
    ASSERT_TRUE(LoadFrom(dir, player));
    EXPECT_EQ(player.Money, first.balance);
    RootProgress roots;
    ASSERT_TRUE(LoadFrom(dir, roots));
    // A completed level clears the best depth to 0 for the next one, so the saved record can be
    // compared with the run's depth only when the root stopped short of the finish.
    if (!first.result.levelCompleted) {
        EXPECT_FLOAT_EQ(roots.BestDepth, first.result.depth);
    }
}

TEST_F(PlayThrough, TheFinishCompletesTheLevelRaisesItAndClearsTheRecord) {
    HeadlessGame game(Options());
    DownPolicy policy;
    SimRunner runner(game, policy);
    // Lets the first launch do its reload before the scene is changed. The root and the level
    // touched below belong to the current scene, and a reload after this point would replace them
    // and lose both settings.
    game.RunFor(1.0f);
    // A root that never dries and meets no rock reaches the finish.
    game.Roots()->Root()->IsSpendingWater = false;
    game.Game()->SetObsticelsActive(false);
    RunRecord record;
    std::string error;
    ASSERT_TRUE(runner.PlayRun(record, error)) << error;
    EXPECT_TRUE(record.result.levelCompleted);
    EXPECT_EQ(record.result.stars, game.Game()->GameConfig().MaxStars);
    EXPECT_FLOAT_EQ(record.result.depthProgress, 1.0f);
    // The level goes from 1 to 2, and the best depth and stars start again from 0, because they
    // describe progress within the level that was just left behind.
    EXPECT_EQ(game.Game()->DifficultyLevel(), 2);
    EXPECT_FLOAT_EQ(game.Roots()->BestDepth(), 0.0f);
    EXPECT_EQ(game.Roots()->Stars(), 0);
    EXPECT_EQ(Count(game.Analytics(), AnalyticsOperation::LevelCompletedAttribution), 1);
    // The level's end is reported with the level that was played, not the one it was raised to.
    int ends = 0;
    for (const auto& e : game.Analytics().Entries())
        if (e.operation == AnalyticsOperation::LevelEnd) {
            EXPECT_EQ(e.level, 1);
            EXPECT_TRUE(e.completed);
            ++ends;
        }
    // Without this count the loop would also pass if no LevelEnd had been recorded, since its
    // checks run only for matching entries.
    EXPECT_EQ(ends, 1);
}

TEST_F(PlayThrough, TheLevelPlayedShowsOnTheStartScreenAndBesideTheDepthGaugeInTheLanguageInUse) {
    HeadlessGame game(Options());
    DownPolicy policy;
    SimRunner runner(game, policy);
    game.RunFor(2.0f);
    // Reads the level label under an active object of the given name. TapHint has the label as its
    // direct child, while other parents keep it one step deeper. The name is compared through
    // std::string because `==` on two char pointers would compare addresses. A missing parent or
    // label gives "(none)", which shows up readably in a failed comparison.
    const auto text = [&](const char* parent) {
        engine::GameObject* o = runner.FindActive(parent);
        engine::Transform* level =
            o ? o->transform().Find(parent == std::string("TapHint") ? "Level" : "Level/Text") : nullptr;
        return level ? std::string(level->object().GetComponent<engine::ui::Label>()->Text()) : std::string("(none)");
    };
    // The expected text comes from the same localization table as the label, so the test does not
    // depend on the language the game starts in.
    const std::string level1 = engine::Localization::Format("level.number", "1");
    EXPECT_EQ(text("TapHint"), level1);
    // A finish raises the level, but the run's own number stays on the gauge until the reload.
    game.Roots()->Root()->IsSpendingWater = false;
    game.Game()->SetObsticelsActive(false);
    std::string onGauge, onGaugeAtEnd;
    // The first frame with an active gauge fills `onGauge`; each later one overwrites
    // `onGaugeAtEnd`, which is thus left with the last text the gauge showed. Frames without the
    // gauge change neither string.
    game.SetFrameObservers(nullptr, [&] {
        if (!runner.FindActive("DepthGauge")) return;
        (onGauge.empty() ? onGauge : onGaugeAtEnd) = text("DepthGauge");
    });
    RunRecord record;
    std::string error;
    ASSERT_TRUE(runner.PlayRun(record, error)) << error;
    // Ends the watch with this run, so frames of the next scene cannot write into the two strings.
    game.SetFrameObservers(nullptr, nullptr);
    ASSERT_TRUE(record.result.levelCompleted);
    EXPECT_EQ(onGauge, level1);
    EXPECT_EQ(onGaugeAtEnd, level1);
    // The next scene plays level 2.
    ASSERT_TRUE(game.RunUntil([&] { return runner.FindActive("TapHint") != nullptr; }, 10.0f));
    EXPECT_EQ(text("TapHint"), engine::Localization::Format("level.number", "2"));
    const std::string first = engine::Localization::Current();
    const std::string other = engine::Localization::NextLanguage();
    // No frame runs between the switch and the check, so the label has to be rewritten by the
    // language change itself and not by a later update.
    engine::Localization::SetLanguage(other);
    EXPECT_EQ(text("TapHint"), engine::Localization::Format("level.number", "2")) << "written again in " << other;
    // The language is static state shared by the whole process; it is put back so that the tests
    // that follow start from the same one.
    engine::Localization::SetLanguage(first);
}

/// Times the end of a run from the frames: the run ends when the joystick goes (the growth is
/// over), the tree grows while the screen takes taps for it, and Continue has come in once its
/// button is at full size. With `tap`, a finger taps the screen as soon as the tree starts growing.
struct EndOfRunTimes {
    // Game times in seconds, with -1 for a moment not seen yet. Each is written once, on the first
    // frame that meets its condition, and the -1 is also what keeps a later frame from writing it
    // again.
    double end = -1, treeFrom = -1, treeTo = -1, continueAt = -1;
    float trunkLength = 0;
    bool tap = false;
    int tapFrame = 0;  // 1: pressed on the last frame, 2: released

    // The observer keeps a pointer to this object and a reference to the game. Both have to stay
    // where they are until the observers are cleared.
    void Watch(HeadlessGame& game) {
        game.SetFrameObservers(nullptr, [this, &game] { After(game); });
    }
    void After(HeadlessGame& game) {
        engine::Scene& scene = game.Scene();
        const double now = engine::Time::GameTime();
        const auto* joystick = scene.FindObjectOfType<engine::Joystick>(true);
        // The joystick is inactive before the run as well as after it. `running` records that it
        // has been active once; without it, the first frame on the start screen would already
        // count as the end of the run.
        if (joystick && joystick->object().ActiveInHierarchy()) running = true;
        if (running && end < 0 && joystick && !joystick->object().ActiveInHierarchy()) end = now;
        engine::GameObject* treeTap = Find(scene, "TreeTap");
        if (treeTap && treeFrom < 0) treeFrom = now;
        // The first frame on which TreeTap is gone again marks the end of the growth. The trunk is
        // measured on that same frame, at its final length; if there is no tree or trunk, the
        // length stays 0.
        if (!treeTap && treeFrom >= 0 && treeTo < 0) {
            treeTo = now;
            if (const Tree* tree = scene.FindObjectOfType<Tree>(true); tree && tree->Trunk())
                trunkLength = tree->Trunk()->Length();
        }
        // Presses on the first frame with TreeTap and releases on the next, then stops at
        // `tapFrame` 2, so one tap is made per run. The centre is worked out anew for both halves.
        if (tap && treeTap && tapFrame < 2) {
            const engine::Vec2 centre = treeTap->GetComponent<engine::ui::RectTransform>()->ScreenRect().Center();
            if (tapFrame == 0)
                engine::ui::PointerRouter::PointerDown(centre);
            else
                engine::ui::PointerRouter::PointerUp(centre);
            ++tapFrame;
        }
        engine::GameObject* cont = Find(scene, "ContinueButton");
        // Only a button seen after the end of the run counts, and 0.99 instead of 1 leaves room
        // for rounding in the scale animation.
        if (end >= 0 && continueAt < 0 && cont && cont->transform().LocalScale().x >= 0.99f) continueAt = now;
    }
    // Looks through the UI elements by name alone and returns the first active match, so two
    // active elements with one name cannot be told apart. An inactive element gives null just like
    // a missing one, which is why a non-null TreeTap can be read as the screen taking taps on this
    // frame.
    static engine::GameObject* Find(engine::Scene& scene, const char* name) {
        std::vector<engine::ui::RectTransform*> rects;
        scene.FindObjectsOfType(rects);
        for (auto* r : rects)
            if (r->object().Name() == name && r->object().ActiveInHierarchy()) return &r->object();
        return nullptr;
    }
    bool running = false;
};

// Plays three runs and compares the times noted by the watcher: an untapped finish sets the
// measure, a tapped finish must beat it, and a dry run must keep to the same limit without
// reaching the finish.
TEST_F(PlayThrough, ContinueComesWithinEightSecondsOfARunsEndAndATapHurriesTheTreeToTheSameSize) {
    // The longest end there is: the finish of a full-depth run (the shake, the walk up the whole root,
    // the tallest tree); and a run that dries on the way.
    struct Case {
        const char* what;
        bool finish, tap;
    };
    EndOfRunTimes times[3];
    const Case cases[] = {{"a finish", true, false}, {"a finish, tapped", true, true}, {"a dry run", false, false}};
    for (int i = 0; i < 3; ++i) {
        const Case& c = cases[i];
        // The three games share the fixture's folder, so each case goes on from the saves of the
        // one before it, including a level raised by a finish.
        HeadlessGame game(Options());
        DownPolicy policy;
        SimRunner runner(game, policy);
        game.RunFor(1.0f);
        if (c.finish) {
            game.Roots()->Root()->IsSpendingWater = false;
            game.Game()->SetObsticelsActive(false);
        }
        times[i].tap = c.tap;
        // Watching has to begin before PlayRun: the observer needs to see the joystick become
        // active to recognise the end of the run.
        times[i].Watch(game);
        RunRecord record;
        std::string error;
        ASSERT_TRUE(runner.PlayRun(record, error)) << c.what << ": " << error;
        game.SetFrameObservers(nullptr, nullptr);
        EXPECT_EQ(record.result.levelCompleted, c.finish) << c.what;
        if (c.finish) {
            EXPECT_EQ(record.result.endReason, RunEnd::Finish);
        }
        ASSERT_GE(times[i].end, 0) << c.what;
        // If the button never came in, `continueAt` is still -1 and fails here. The limit on the
        // next line would accept it: with an end at 20 s, the difference would be -21, which is
        // below 8.
        ASSERT_GT(times[i].continueAt, times[i].end) << c.what;
        EXPECT_LE(times[i].continueAt - times[i].end, 8.0) << c.what;
        ASSERT_GT(times[i].treeTo, times[i].treeFrom) << c.what << ": the screen took taps while the tree grew";
    }
    const EndOfRunTimes& slow = times[0];
    const EndOfRunTimes& hurried = times[1];
    // Both bounds are relative to the untapped run. If its tree grew for 4 s, the tapped one must
    // be done in less than 2 s, and Continue must also come more than 1 s sooner after the end of
    // the run.
    EXPECT_LT(hurried.treeTo - hurried.treeFrom, (slow.treeTo - slow.treeFrom) / 2) << "the tap hurried the tree";
    EXPECT_LT(hurried.continueAt - hurried.end, slow.continueAt - slow.end - 1.0);
    // Guards against a tap that merely cuts the growth off: a trunk of 10 units without the tap
    // must still be longer than 8 with it.
    EXPECT_GT(hurried.trunkLength, slow.trunkLength * 0.8f) << "as tall as it would have grown";
}

TEST_F(PlayThrough, LowWaterBeatsWithASoundAndARockThatHoldsTheTipBumpsOnceAndIsTheEndsReason) {
    HeadlessGame game(Options());
    DownPolicy policy;
    SimRunner runner(game, policy);
    game.RunFor(1.0f);
    // A large rock a few units straight below the start, wider than anything steering down can pass.
    const engine::GameObject& rock = engine::TemplateLibrary::Instance().Get("templates/boulder_0.json");
    engine::GameObject* placed = game.Scene().Instantiate(rock, nullptr, engine::Vec3{0, -3.5f, 0});
    // Widens the rock in the plane of the game only; its scale along z stays 1.
    placed->transform().SetLocalScale({6, 6, 1});
    const auto plays = [&](const char* name) { return game.Audio().PlayCount(name); };
    // The counts run on from the start of the game, so the checks below use the difference from
    // these values.
    const int bumpsBefore = plays("bump");
    const int warningsBefore = plays("lowwater");
    const int knocksBefore = game.Haptics().Count(engine::HapticType::LightImpact);
    const float start = game.Game()->GameConfig().RootConfig.StartWaterAmount;
    int lowWrong = 0, lowSeen = 0;
    // On each frame the material's flag is compared with the rule it should follow: set below 30 %
    // of the starting water, clear otherwise. With a start of 100, water at 29 must have the flag
    // and water at 31 must not. Frames without a growing root, or with no water left, are skipped.
    // The root is looked up each time because a reload replaces it.
    game.SetFrameObservers(nullptr, [&] {
        const GrowRoot* root = game.Scene().FindObjectOfType<GrowRoot>(true);
        if (!root || !root->IsActive() || root->Water() <= 0) return;
        const bool low = root->Material()->GetFloat("_LowWater") == 1.0f;
        lowSeen += low ? 1 : 0;
        if (low != (root->Water() < 0.3f * start)) ++lowWrong;
    });
    RunRecord record;
    std::string error;
    ASSERT_TRUE(runner.PlayRun(record, error)) << error;
    game.SetFrameObservers(nullptr, nullptr);
    EXPECT_EQ(record.result.endReason, RunEnd::StuckOnRock);
    // Makes the next check mean something: `lowWrong` would also be 0 if the water had never run
    // low while the root was growing.
    EXPECT_GT(lowSeen, 0) << "the water beat while it ran low";
    EXPECT_EQ(lowWrong, 0) << "and only then";
    // The flag stays set over many frames, but the warning sound belongs to the moment the water
    // becomes low and so is played once.
    EXPECT_EQ(plays("lowwater") - warningsBefore, 1);
    // Held against the rock the whole time, the tip bumped into it once.
    EXPECT_EQ(plays("bump") - bumpsBefore, 1);
    // Only a lower bound, because this counter takes in each light impact whatever caused it,
    // while the bump sound has a name of its own and can be counted exactly.
    EXPECT_GE(game.Haptics().Count(engine::HapticType::LightImpact) - knocksBefore, 1);
}

TEST_F(PlayThrough, ContinueSendsThePayoutsCoinsToTheCounterWithASoundAndAllArriveBeforeTheReload) {
    HeadlessGame game(Options());
    DownPolicy policy;
    SimRunner runner(game, policy);
    game.RunFor(1.0f);
    const int soundsBefore = game.Audio().PlayCount("coins");
    // Taken after the first launch has reloaded, so the next change of this count is the reload
    // that ends the summary.
    const int reloads = game.Engine().ReloadCount();
    int most = 0;
    bool arrived = false;
    game.SetFrameObservers(nullptr, [&] {
        // Frames after the reload are ignored: the new scene has its own counter with no coins in
        // flight, and would make `arrived` true even if the old scene had gone with coins still in
        // the air.
        if (game.Engine().ReloadCount() != reloads) return;
        const CoinFlightUI* flight = game.Scene().FindObjectOfType<CoinFlightUI>(true);
        if (!flight) return;
        most = std::max(most, flight->CoinsInFlight());
        // No coins are in flight before the payout either, so an empty count means arrival only
        // after at least one coin has been seen.
        if (most > 0 && flight->CoinsInFlight() == 0) arrived = true;
    });
    RunRecord record;
    std::string error;
    ASSERT_TRUE(runner.PlayRun(record, error)) << error;
    game.SetFrameObservers(nullptr, nullptr);
    ASSERT_GT(record.result.TotalMoney(), 0);
    EXPECT_EQ(game.Audio().PlayCount("coins") - soundsBefore, 1);
    EXPECT_GE(most, 4) << "several coins in the air at once";
    EXPECT_TRUE(arrived) << "every coin reached the counter before the scene was reloaded";
}

TEST_F(PlayThrough, TheRewardPausesForRealTimeAndCreditsTheMultipliedAmount) {
    HeadlessGame::Options options = Options();
    options.showBoost = true;
    HeadlessGame game(options);
    DownPolicy policy;
    policy.reward = true;
    SimRunner runner(game, policy);
    RunRecord record;
    std::string error;
    ASSERT_TRUE(runner.PlayRun(record, error)) << error;
    // The wallet starts at 0 and the smallest reward is 2 coins, so this bound holds even for a
    // run that earned next to nothing.
    EXPECT_GE(record.balance, 2);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
}

TEST_F(PlayThrough, TheSummaryOffersOnlyContinueUnlessTheBoostIsOnAndAnEarlyRewardStillBringsTheCounterBack) {
    for (const bool boost : {false, true}) {
        HeadlessGame::Options options = Options();
        options.showBoost = boost;
        HeadlessGame game(options);
        DownPolicy policy;
        SimRunner runner(game, policy);
        ASSERT_TRUE(game.RunUntil([&] { return runner.FindActive("StartButton") != nullptr; }, 10.0f));
        game.RunFor(1.0f);
        bool ended = false;
        const engine::Subscription heard = game.Roots()->GrowingStoped.Add([&](const GameOverData&) { ended = true; });
        ASSERT_TRUE(runner.Click("StartButton"));
        auto* joystick = game.Scene().FindObjectOfType<engine::Joystick>(true);
        ASSERT_TRUE(game.RunUntil(
            [&] {
                // The condition doubles as the steering: each time it is tested it pushes the
                // stick down again, until the handler above reports the end of the growth.
                joystick->SetAxes(0, -1);
                return ended;
            },
            200.0f));
        joystick->SetAxes(0, 0);
        // Weak references: the reload at the end of the summary destroys both.
        engine::Ref<MoneyUI> money = game.Scene().FindObjectOfType<MoneyUI>(true);
        engine::Ref<GameManager> manager = game.Game();
        EXPECT_FALSE(money->IsShown());  // away while the run was on
        // Until the continue button has grown in, only the boost block's reward button (if any) can be pressed.
        const bool rewardFirst =
            game.RunUntil([&] { return runner.IsPressable("RewardButton") || runner.IsPressable("ContinueButton"); },
                          3.0f) &&
            runner.IsPressable("RewardButton");
        EXPECT_EQ(rewardFirst, boost);
        if (!boost) {
            // Two more seconds rule out a reward button that only comes in late. This pass then
            // ends on the summary, without taking the payout.
            game.RunFor(2.0f);
            EXPECT_FALSE(runner.IsPressable("RewardButton"));
            EXPECT_TRUE(runner.IsPressable("ContinueButton"));
            continue;
        }
        EXPECT_FALSE(runner.IsPressable("ContinueButton"));
        const int reloads = game.Engine().ReloadCount();
        // The wallet need not be empty here: the pass without the boost saved its progress in the
        // same folder. The credit is therefore recognised by a rise in the balance and not by a
        // balance above 0.
        const int before = manager->GetWallet().Balance();
        ASSERT_TRUE(runner.Click("RewardButton"));
        ASSERT_TRUE(game.RunUntil([&] { return manager && manager->GetWallet().Balance() > before; }, 1.0f));
        EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
        // The summary folds away as after continue: the counter slides back and counts up the credit.
        ASSERT_TRUE(
            game.RunUntil([&] { return money && manager && money->Money() == manager->GetWallet().Balance(); }, 0.6f));
        EXPECT_TRUE(money->IsShown());
        // The reward alone must lead to the next scene, with no press on the continue button.
        EXPECT_TRUE(game.RunUntil([&] { return game.Engine().ReloadCount() > reloads; }, 1.0f));
    }
}

/// Presses and releases the pointer on the centre of `path` below `root`, as a finger would; false
/// when no finger could press it there.
bool Tap(HeadlessGame& game, engine::GameObject& root, const std::string& path) {
    engine::Transform* t = root.transform().Find(path);
    if (!t) return false;
    const auto* rect = t->object().GetComponent<engine::ui::RectTransform>();
    const engine::Vec2 centre = rect->ScreenRect().Center();
    const engine::Vec2 screen = rect->GetCanvas()->ScreenSize();
    if (centre.x < 0 || centre.y < 0 || centre.x > screen.x || centre.y > screen.y) return false;  // off the screen
    // The topmost element under the point has to belong to the target. A button that lies behind a
    // panel or a notice gives false, although the object exists and is on the screen.
    const auto hit = engine::ui::PointerRouter::Raycast(centre);
    if (!hit.object || !hit.object->transform().IsChildOf(*t)) return false;
    engine::ui::PointerRouter::PointerDown(centre);
    // A frame between press and release lets the game handle them as two events, and the one after
    // the release lets the effect of the tap settle before the caller checks it.
    game.Frame();
    engine::ui::PointerRouter::PointerUp(centre);
    game.Frame();
    return true;
}

TEST_F(PlayThrough, TheBackKeyTogglesTheSettingsOnTheStartScreenPausesARunAndIsIgnoredOnTheSummary) {
    HeadlessGame game(Options());
    DownPolicy policy;
    SimRunner runner(game, policy);
    ASSERT_TRUE(game.RunUntil([&] { return runner.FindActive("StartButton") != nullptr; }, 10.0f));
    game.RunFor(1.0f);
    GameManager* manager = game.Game();
    auto* settings = game.Scene().FindObjectOfType<GameSettings>(true);
    manager->OnBackPressed();
    EXPECT_TRUE(settings->IsMenuActive());
    manager->OnBackPressed();
    EXPECT_FALSE(settings->IsMenuActive());
    game.RunFor(1.0f);

    bool ended = false;
    const engine::Subscription heard = game.Roots()->GrowingStoped.Add([&](const GameOverData&) { ended = true; });
    ASSERT_TRUE(runner.Click("StartButton"));
    manager->StartGame();  // the button is still fading out: a second press starts nothing
    // The count would be 2 if the second StartGame had started another run.
    EXPECT_EQ(Count(game.Analytics(), AnalyticsOperation::LevelStart), 1);
    auto* joystick = game.Scene().FindObjectOfType<engine::Joystick>(true);
    // Set once and left alone, so the root is still being steered down when each pause ends. The
    // length can then grow again, and the run reaches its end without further input.
    joystick->SetAxes(0, -1);
    game.RunFor(1.5f);
    GrowRoot* root = game.Roots()->Root();
    ASSERT_GT(root->Length(), 0.0f);
    for (int round = 0; round < 2; ++round) {
        manager->OnBackPressed();
        EXPECT_TRUE(settings->IsMenuActive());
        EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
        const float length = root->Length();
        game.RunFor(1.0f);
        EXPECT_EQ(root->Length(), length) << "the run stands still behind the menu";
        // Its switches answer while the game is paused.
        auto* knob = settings->transform()
                         .Find("Menu/Sound/Switch/KnobTrack/Knob")
                         ->object()
                         .GetComponent<engine::ui::RectTransform>();
        // Comparing the knob with its own earlier position shows that the switch moved without
        // assuming whether sound was on or off. The move takes place at time scale 0, so its
        // animation cannot depend on game time.
        const float knobAt = knob->AnchorMin().x;
        ASSERT_TRUE(Tap(game, settings->object(), "Menu/Sound/Switch"));
        game.RunFor(1.0f);
        EXPECT_NE(knob->AnchorMin().x, knobAt) << "round " << round;
        // The menu came in on real time: its own close button (first round) or the key again closes it.
        if (round == 0)
            ASSERT_TRUE(Tap(game, settings->object(), "Menu/CloseButton"));
        else
            manager->OnBackPressed();
        EXPECT_FALSE(settings->IsMenuActive());
        EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
        game.RunFor(0.5f);
        EXPECT_GT(root->Length(), length) << "and goes on once it is closed";
    }

    ASSERT_TRUE(game.RunUntil([&] { return ended; }, 200.0f));
    game.RunFor(2.0f);
    manager->OnBackPressed();
    EXPECT_FALSE(settings->IsMenuActive()) << "the summary has no settings button";
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
}

TEST_F(PlayThrough, AnAffordableSpeedUpgradeBeginsTheUpgradeTutorialAndABuyIsReported) {
    HeadlessGame game(Options());
    game.RunFor(1.0f);
    // As after the first run: the steering tutorial (and with it the start tutorial) has ended.
    TutorialManager::Skip(TutorialIndex::MOVING);
    game.Game()->SetMoney(1'000'000);
    // The choice of tutorial is made when a scene starts, so the restart is needed for the new
    // balance and the skipped tutorial to take effect.
    game.Game()->RestartGame();
    game.RunFor(1.5f);
    DownPolicy policy;
    SimRunner runner(game, policy);
    // Tutorial 2 hides the start button and points at the speed page's buy button.
    EXPECT_EQ(runner.FindActive("StartButton"), nullptr);
    const int before = game.Roots()->Blocks()[0]->CurrentLevel();
    ASSERT_TRUE(runner.Click("BuySpeed"));
    game.RunFor(0.5f);
    // The first block is the one raised by the speed button. One press must raise it by exactly
    // one level, end the speed tutorial and leave a single upgrade entry.
    EXPECT_EQ(game.Roots()->Blocks()[0]->CurrentLevel(), before + 1);
    EXPECT_EQ(TutorialManager::GetLastEndedTutorial(), TutorialIndex::UPGRADE_SPEED);
    int upgrades = 0;
    for (const auto& e : game.Analytics().Entries())
        if (e.operation == AnalyticsOperation::Upgrade && e.upgrade == "speed") ++upgrades;
    EXPECT_EQ(upgrades, 1);
    // Its end leads straight into the water tutorial (water at level 1 and affordable).
    EXPECT_EQ(runner.FindActive("StartButton"), nullptr);
    ASSERT_TRUE(runner.Click("BuyWater"));
    game.RunFor(0.5f);
    EXPECT_EQ(TutorialManager::GetLastEndedTutorial(), TutorialIndex::UPGRADE_WATER);
    // With both upgrade tutorials over, nothing hides the start button any more.
    EXPECT_NE(runner.FindActive("StartButton"), nullptr);
}

TEST_F(PlayThrough, LosingTheScreenPausesARunWithTheSettingsOpenUntilThePlayerClosesThem) {
    HeadlessGame game(Options());
    DownPolicy policy;
    SimRunner runner(game, policy);
    ASSERT_TRUE(game.RunUntil([&] { return runner.FindActive("StartButton") != nullptr; }, 10.0f));
    game.RunFor(1.0f);
    GameManager* manager = game.Game();
    auto* settings = game.Scene().FindObjectOfType<GameSettings>(true);
    // Losing the screen matters only while a run is on: here it must neither open the menu nor
    // stop time, and the same is checked again on the summary at the end.
    manager->OnScreenLost();
    EXPECT_FALSE(settings->IsMenuActive()) << "the start screen waits as it is";
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);

    bool ended = false;
    const engine::Subscription heard = game.Roots()->GrowingStoped.Add([&](const GameOverData&) { ended = true; });
    ASSERT_TRUE(runner.Click("StartButton"));
    auto* joystick = game.Scene().FindObjectOfType<engine::Joystick>(true);
    joystick->SetAxes(0, -1);
    game.RunFor(1.5f);
    GrowRoot* root = game.Roots()->Root();
    const float length = root->Length();
    ASSERT_GT(length, 0.0f);
    // The call is repeated because the second one must not act as a toggle: the menu has to stay
    // open and the time scale at 0. One tap on the close button then has to be enough to resume.
    manager->OnScreenLost();
    manager->OnScreenLost();  // the window loses its focus and is minimised: one pause
    EXPECT_TRUE(settings->IsMenuActive());
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    game.RunFor(3.0f);
    EXPECT_EQ(root->Length(), length) << "the run waits for the player, however long the screen is away";
    EXPECT_TRUE(settings->IsMenuActive());
    ASSERT_TRUE(Tap(game, settings->object(), "Menu/CloseButton"));
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    game.RunFor(0.5f);
    EXPECT_GT(root->Length(), length) << "closing the settings resumes the run";

    ASSERT_TRUE(game.RunUntil([&] { return ended; }, 200.0f));
    game.RunFor(2.0f);
    manager->OnScreenLost();
    EXPECT_FALSE(settings->IsMenuActive()) << "the summary waits as it is";
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
}

TEST_F(PlayThrough, TurningThePhoneSidewaysCoversTheGameAndPausesARunUntilTheSettingsClose) {
    HeadlessGame game(Options());
    DownPolicy policy;
    SimRunner runner(game, policy);
    ASSERT_TRUE(game.RunUntil([&] { return runner.FindActive("StartButton") != nullptr; }, 10.0f));
    game.RunFor(1.0f);
    auto* upright = game.Scene().FindObjectOfType<UprightNotice>(true);
    ASSERT_NE(upright, nullptr);
    engine::Transform* found = upright->transform().Find("Notice");
    ASSERT_NE(found, nullptr);
    engine::GameObject* notice = &found->object();
    EXPECT_FALSE(notice->ActiveInHierarchy()) << "upright: no notice";
    auto* settings = game.Scene().FindObjectOfType<GameSettings>(true);
    ASSERT_TRUE(runner.Click("StartButton"));
    auto* joystick = game.Scene().FindObjectOfType<engine::Joystick>(true);
    joystick->SetAxes(0, -1);
    game.RunFor(1.5f);
    GrowRoot* root = game.Roots()->Root();

    // Wider than tall is what counts as sideways. The change alone must bring up the notice and
    // pause the run, with no call to the manager.
    engine::ui::Canvas::SetWindowSize({844, 390});
    game.RunFor(0.1f);
    EXPECT_TRUE(notice->ActiveInHierarchy());
    EXPECT_TRUE(settings->IsMenuActive());
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    const float length = root->Length();
    game.RunFor(2.0f);
    EXPECT_EQ(root->Length(), length) << "the run waits while the phone is sideways";

    engine::ui::Canvas::SetWindowSize({390, 844});
    game.RunFor(0.1f);
    EXPECT_FALSE(notice->ActiveInHierarchy());
    // Turning back removes only the notice. The settings stay open and hold the time scale at 0,
    // so the run cannot go on before the player is ready.
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f) << "upright again, the run waits for the player";
    ASSERT_TRUE(Tap(game, settings->object(), "Menu/CloseButton"));
    game.RunFor(0.5f);
    EXPECT_GT(root->Length(), length) << "closing the settings resumes the run";
    // The window size is static and outlives this game; without the reset, later tests would start
    // with the size set here.
    engine::ui::Canvas::ResetScreenSize();
}

/// What the file of `T` in `dir` holds on disk now: what a start after a kill would find.
template <class T>
T OnDisk(const std::filesystem::path& dir) {
    // Only the file name is taken from the save system and joined to `dir`, so no folder override
    // is needed and the session's in-memory records play no part in what is read.
    const std::filesystem::path path = dir / SaveSystem::PathOf<T>().filename();
    std::ifstream in(path, std::ios::binary);
    // The empty braces are the end-of-stream iterator. A file that cannot be opened gives no
    // bytes, and it is left to Decode to report that.
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    T record;
    std::string error;
    // A failed decode is recorded without leaving the function, since the ASSERT macros cannot be
    // used where a value is returned. Inside a polled condition, one unreadable moment is thus
    // enough to fail the test.
    EXPECT_TRUE(SaveSystem::Decode(bytes, record, error)) << path << ": " << error;
    return record;
}

TEST_F(PlayThrough, APurchaseAndThePayoutReachTheDiskAtOnceAndTheSummaryKeepsTheRunsCoins) {
    HeadlessGame::Options options = Options();
    options.showBoost = true;  // the reward button pays more than the base the summary stored
    HeadlessGame game(options);
    game.RunFor(1.0f);
    TutorialManager::Skip(TutorialIndex::UPGRADE_WATER);  // a later launch: no tutorial in the way
    game.Game()->SetMoney(1'000'000);
    game.Game()->RestartGame();
    game.RunFor(1.5f);
    DownPolicy policy;
    SimRunner runner(game, policy);
    ASSERT_TRUE(runner.Click("BuySpeed"));
    // Both records of the purchase are on disk before the next frame: a kill now keeps the upgrade.
    EXPECT_EQ(OnDisk<RootProgress>(dir).ParameterLevels[0], 2);
    EXPECT_EQ(OnDisk<PlayerProgress>(dir).Money, game.Game()->GetWallet().Balance());
    EXPECT_LT(game.Game()->GetWallet().Balance(), 1'000'000);

    GameManager* manager = game.Game();
    // Empties the wallet so that the amounts below consist of the run's payout alone.
    manager->SetMoney(0);
    game.RunFor(1.0f);
    ASSERT_TRUE(game.RunUntil([&] { return runner.FindActive("StartButton") != nullptr; }, 10.0f));
    GameOverData result;
    bool ended = false;
    const engine::Subscription heard = game.Roots()->GrowingStoped.Add([&](const GameOverData& data) {
        result = data;
        ended = true;
    });
    ASSERT_TRUE(runner.Click("StartButton"));
    auto* joystick = game.Scene().FindObjectOfType<engine::Joystick>(true);
    ASSERT_TRUE(game.RunUntil(
        [&] {
            joystick->SetAxes(0, -1);
            return ended;
        },
        200.0f));
    joystick->SetAxes(0, 0);
    ASSERT_GT(result.TotalMoney(), 0);
    // A save on the summary (the screen goes away, the app closes) holds the level reached and the
    // coins of the run with it, and one is made as soon as the summary is up.
    EXPECT_EQ(manager->CurrentProgress().Money, result.TotalMoney());
    EXPECT_EQ(manager->CurrentProgress().Level, manager->DifficultyLevel());
    ASSERT_TRUE(game.RunUntil([&] { return runner.IsPressable("RewardButton"); }, 5.0f));
    ASSERT_TRUE(game.RunUntil([&] { return OnDisk<PlayerProgress>(dir).Money == result.TotalMoney(); }, 5.0f))
        << "the summary stores the base payout";
    EXPECT_EQ(OnDisk<PlayerProgress>(dir).Level, manager->DifficultyLevel());
    EXPECT_EQ(manager->GetWallet().Balance(), 0) << "paid only when the player takes it";
    const int reloads = game.Engine().ReloadCount();
    ASSERT_TRUE(runner.Click("RewardButton"));
    ASSERT_TRUE(game.RunUntil([&] { return manager->GetWallet().Balance() > 0; }, 1.0f));
    EXPECT_EQ(game.Engine().ReloadCount(), reloads) << "the summary is still folding away";
    EXPECT_GE(manager->GetWallet().Balance(), result.TotalMoney());
    EXPECT_EQ(OnDisk<PlayerProgress>(dir).Money, manager->GetWallet().Balance()) << "the reward is on disk at once";
    // Once paid, the run's coins must no longer be added on top. If a run worth 30 is rewarded
    // with 60, both the wallet and the progress say 60; counting the base again would give 90.
    EXPECT_EQ(manager->CurrentProgress().Money, manager->GetWallet().Balance()) << "paid once";
}

TEST_F(PlayThrough, StorageThatFailsIsToldOnceInThePlayersLanguageAndTheGamePlaysOn) {
    // Storage failures and the closed state of the notice are kept outside the scene, so traces of
    // an earlier test are removed before the game is created.
    engine::StorageSync::ResetFailuresForTests();
    NoticeUI::ResetForTests();
    HeadlessGame game(Options());
    game.RunFor(1.0f);
    // Looks the notice up on each call, because every restart below builds a new scene with a
    // notice of its own.
    auto notice = [&] { return game.Scene().FindObjectOfType<NoticeUI>(true); };
    EXPECT_FALSE(notice()->IsShown()) << "storage that works says nothing";
    // The disk fills up: every write of player data fails from now on.
    engine::IoFaults::Arm(engine::IoFaults::Step::Write, 1, ENOSPC, /*sticky=*/true);
    TutorialManager::Skip(TutorialIndex::UPGRADE_WATER);  // a later launch: the upgrade page is up
    game.Game()->SetMoney(1'000'000);
    game.Game()->SaveProgress();
    // The save fails inside the call above; the notice needs a frame to pick the failure up and
    // show itself.
    game.Frame();
    ASSERT_TRUE(notice()->IsShown());
    EXPECT_EQ(notice()->ShownKey(), "notice.storageLost");
    // Not closed, it comes back with the next scene; closed, it stays away however often saves fail.
    game.Game()->RestartGame();
    game.RunFor(1.0f);
    ASSERT_TRUE(notice()->IsShown());
    ASSERT_TRUE(Tap(game, notice()->object(), "Panel/CloseButton"));
    EXPECT_FALSE(notice()->IsShown());
    DownPolicy policy;
    SimRunner runner(game, policy);
    ASSERT_TRUE(runner.Click("BuySpeed")) << "the game plays on, from memory";
    game.Game()->RestartGame();
    game.RunFor(1.0f);
    EXPECT_FALSE(notice()->IsShown());
    // The restart had no new file to read, as writes were still failing, so level 2 can only come
    // from the records held in memory.
    EXPECT_EQ(game.Roots()->Blocks()[0]->CurrentLevel(), 2) << "the purchase kept in memory for the session";
    // The fault is global. It is lifted before the game goes out of scope, so that the closing
    // save and the tests after this one can write again.
    engine::IoFaults::Disarm();
    engine::StorageSync::ResetFailuresForTests();
    NoticeUI::ResetForTests();
}

TEST_F(PlayThrough, LevelsWrapAroundTheTableAndResetProgressStartsOver) {
    HeadlessGame game(Options());
    game.RunFor(1.0f);
    const int rows = static_cast<int>(game.Game()->GameConfig().LevelsSet->Levels.size());
    // One past the last row must lead back to the first: with 10 rows, level 11 is played on the
    // layout of level 1. The level number itself is not wrapped and stays 11.
    game.Game()->SetLevel(rows + 1);
    game.Game()->RestartGame();
    game.RunFor(1.0f);
    EXPECT_EQ(game.Game()->DifficultyLevel(), rows + 1);
    const auto& first = game.Game()->GameConfig().GetLevelConfig(1).level;
    EXPECT_FLOAT_EQ(game.Roots()->LevelEnvironment()->Depth(), first.Get<Level>()->Depth());
    // Gives the reset something to remove, so that the balance of 0 below is a result of it and
    // not the starting value.
    game.Game()->SetMoney(500);
    const int reloads = game.Engine().ReloadCount();
    game.Game()->ResetProgress();
    game.RunFor(0.5f);
    // Exactly one more reload: the reset must not be followed by a second one in the scene it
    // starts.
    EXPECT_EQ(game.Engine().ReloadCount(), reloads + 1);
    EXPECT_EQ(game.Game()->DifficultyLevel(), 1);
    EXPECT_EQ(game.Game()->GetWallet().Balance(), 0);
    EXPECT_EQ(TutorialManager::GetLastEndedTutorial(), -1);
}

}  // namespace
}  // namespace rw::test
