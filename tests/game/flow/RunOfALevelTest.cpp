// One run of a level through the real run manager, the player root, the tree, the depth gauge and the
// upgrade menu of the game's content, on a small level of its own: layer tops at depths 2 and 4, the
// finish at 6, the ground 8 deep. The test plays the game flow manager's part: it hands over the game
// data and writes the root progress when a scene ends. Frames of 1/64 s, a root whose drawn end follows its head
// exactly and speeds of powers of two make every depth an exact binary fraction, so a run's water (n/64 at a loss of 1
// per second) ends it on, just above or just below a layer boundary. Each run is a fresh scene, as after the game's
// reload, sharing one data folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/TemporaryFolder.hpp"
#include "engine/content/Content.hpp"
#include "engine/content/Localization.hpp"
#include "engine/content/TemplateLibrary.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Time.hpp"
#include "engine/storage/DataFolder.hpp"
#include "engine/storage/Preferences.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/economy/Wallet.hpp"
#include "game/flow/GameComponents.hpp"
#include "game/flow/GameConfig.hpp"
#include "game/flow/GameScene.hpp"
#include "game/flow/IGameData.hpp"
#include "game/root/GrowRoot.hpp"
#include "game/root/RootManager.hpp"
#include "game/saves/SaveSystem.hpp"
#include "game/screens/RootDepthProgressUI.hpp"
#include "game/tree/Tree.hpp"
#include "tests/support/EngineHarness.hpp"
#include "tests/support/FakeGame.hpp"
#include "utils/AudioManager.hpp"

namespace rw::test {
namespace {

constexpr float kFrame = 1.0f / 64.0f;
constexpr float kLevelDepth = 6.0f;
constexpr float kGroundDepth = 8.0f;
constexpr float kFullGrowingTime = 1.0f;  // the test tree's settings
constexpr float kMinFullness = 0.5f;

const char* kLevel = R"({
  "name": "Level",
  "components": [{"type": "Level", "settings": {"_leftBound": "Left", "_rightBound": "Right", "_finishDepth": "FinishDepth"}}],
  "children": [
    {"name": "Left", "position": [-5, 0, 0]}, {"name": "Right", "position": [5, 0, 0]},
    {"name": "FinishDepth", "position": [0, -6, 0]},
    {"name": "Finish", "tag": "Finish", "position": [0, -6.6, 0],
     "components": [{"type": "BoxCollider2D", "settings": {"Size": [20, 0.5], "IsTrigger": true}}]},
    {"name": "Ground", "scale": [1, 8, 1], "components": [{"type": "Ground", "settings": {"_layers": [
      {"Depth": 0, "Speed": 1}, {"Depth": 0.25, "Speed": 0.5}, {"Depth": 0.5, "Speed": 0.25}]}}]}
  ]
})";

const char* kScene = R"({
  "name": "RunScene",
  "children": [
    {"name": "PlayerRoot", "template": "templates/root.json"},
    {"name": "Camera", "position": [0, 0, -10],
     "components": [{"type": "Camera", "settings": {"FieldOfView": 60, "Aspect": 0.5625}}]},
    {"name": "Tree", "components": [{"type": "Tree", "settings": {
      "_mainBranch": "templates/tree_branch.json", "_branchTemplate": "templates/tree_branch.json",
      "_speed": 0.7, "_branchingAngle": 38, "_length": 3.6, "_width": 0.32, "_minWidth": 0.14,
      "_minWidthForLeafs": 0.03, "_angleOverBranches": 0.85, "_growWaitTime": 0.15,
      "_fullGrowingTime": 1, "MinFullnes": 0.5}}]},
    {"name": "UI", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
      {"name": "DepthGauge", "template": "ui/depth_gauge.json"},
      {"name": "UpgradeMenu", "template": "ui/upgrade_menu.json"}]},
    {"name": "Systems", "components": [{"type": "RootManager", "settings": {
      "_growRoot": "PlayerRoot", "_tree": "Tree", "_depthProgressUI": "UI/DepthGauge",
      "_speed": {"Config": "config/upgrades/speed.json", "UI": "UI/UpgradeMenu/Pages/Speed"},
      "_water": {"Config": "config/upgrades/water.json", "UI": "UI/UpgradeMenu/Pages/Water"},
      "_number": {"Config": "config/upgrades/number.json", "UI": "UI/UpgradeMenu/Pages/Number"},
      "_length": {"Config": "config/upgrades/length.json", "UI": "UI/UpgradeMenu/Pages/Length"},
      "_money": {"Config": "config/upgrades/bonus.json", "UI": "UI/UpgradeMenu/Pages/Bonus"}}}]}
  ]
})";

std::shared_ptr<UpgradeParameter> Arithmetic(float base, float difference) {
    auto p = std::make_shared<UpgradeParameter>();
    p->BaseValue = base;
    p->_valueProgression = {ProgressionType::Arithmetic, difference, 1};
    p->_costProgression = {ProgressionType::Arithmetic, 10, 1};
    p->_startCost = 10;
    return p;
}

/// What a test sees of one frame of a run.
struct GaugeSample {
    double time;  // since StartGrowing
    float rootDepth;
    bool active;
    float x;
    std::string text;
    bool bestShown;
    float bestAlpha;
};

struct RunOutcome {
    GameOverData data;
    float rootDepth = 0;
    double endedAt = -1;   // the root's end event, since StartGrowing
    double grewUpAt = -1;  // the tree's GrewUp
    std::vector<GaugeSample> gauge;
    float restX = 0;  // the gauge's authored position
};

class RunOfALevel : public ::testing::Test {
protected:
    app::TemporaryFolder temp{"rw_run_"};
    const std::filesystem::path dir = temp.Path();
    FakeGame game;
    // Speed 1 and water loss 1 at level 1; no side roots at level 1 of the number.
    std::shared_ptr<UpgradeParameter> speed = Arithmetic(1, 0.5f);
    std::shared_ptr<UpgradeParameter> water = Arithmetic(1, -0.25f);
    std::shared_ptr<UpgradeParameter> number = Arithmetic(0, 1);
    std::unique_ptr<EngineHarness> h;
    RootManager* manager = nullptr;
    GrowRoot* root = nullptr;
    Tree* tree = nullptr;
    engine::GameObject* gauge = nullptr;

    void SetUp() override {
        engine::DataFolder::SetOverride(dir);
        engine::Preferences::ResetForTests();
        SaveSystem::ResetForTests();
        RegisterAllComponents();
        engine::Content::SetRoot(ROOTWARD_CONTENT_DIR);
        engine::TemplateLibrary::Instance().Clear();
        AudioManager::IsSoundEnabled = false;
        engine::Localization::Load(GameScene::kLocalePath);  // the gauge's "米"

        game.config = *engine::TemplateLibrary::Instance().Asset<GameConfig>("config/game.json");
        auto levels = std::make_shared<LevelsSet>();
        const engine::GameObject& level =
            engine::TemplateLibrary::Instance().Add("test/level", engine::Json::parse(kLevel));
        for (int i = 0; i < 2; ++i) levels->Levels.push_back(LevelConfigPair{{&level, "test/level"}, 0, 1.0f});
        game.config.LevelsSet = levels;
        game.config.MoneyForLevel = 100;
        game.config.MaxStars = 3;
        game.config.RootSpeed = std::make_shared<FloatRange>(0.2f, 2.0f);
        game.config.MinWaterLoss = 0.45f;
        game.config.TimeAfterTreeGrewUp = 0.25f;
        game.config.RootConfig.MinWaitTimeForFillingUp = 0.1f;
    }
    void TearDown() override {
        manager = nullptr;
        h.reset();
        SaveSystem::ResetForTests();
        engine::TemplateLibrary::Instance().Clear();
        engine::Localization::Unload();
        engine::Content::SetRoot({});
        engine::Preferences::ResetForTests();
        engine::DataFolder::ClearOverride();
    }

    /// Ends the scene as the game's reload does: the game flow manager writes the root progress.
    void EndScene() {
        if (h && manager) {
            EXPECT_TRUE(SaveSystem::SaveData(manager->CurrentProgress()));
        }
        manager = nullptr;
        h.reset();
    }
    /// A new scene, as after a reload: the manager initialised with this test's game and upgrade assets.
    void Load() {
        EndScene();
        h = std::make_unique<EngineHarness>();
        const auto& proto = engine::TemplateLibrary::Instance().Add("test/run_scene", engine::Json::parse(kScene));
        engine::GameObject* scene = h->Scene().Instantiate(proto);
        manager = scene->transform().Find("Systems")->object().GetComponent<RootManager>();
        root = scene->transform().Find("PlayerRoot")->object().GetComponent<GrowRoot>();
        tree = scene->transform().Find("Tree")->object().GetComponent<Tree>();
        gauge = &scene->transform().Find("UI/DepthGauge")->object();
        root->GrowDamp = 0;  // the drawn end is the head
        manager->Blocks()[0]->Config = speed;
        manager->Blocks()[1]->Config = water;
        manager->Blocks()[2]->Config = number;
        manager->Init(game);
        h->Frame(kFrame);
    }

    /// Loads a scene and plays one run: `frames` frames of growth straight down, or to the finish.
    RunOutcome Run(int frames, bool toFinish = false) {
        game.config.RootConfig.StartWaterAmount = toFinish ? 100.0f : static_cast<float>(frames) * kFrame;
        Load();
        RunOutcome out;
        out.restX = gauge->transform().LocalPosition().x;
        std::optional<GameOverData> result;
        engine::Subscriptions heard;  // they capture this run's locals
        heard.Add(manager->GrowingStoped.Add([&](const GameOverData& d) {
            result = d;
            out.rootDepth = root->Depth();
        }));
        const double start = engine::Time::GameTime();
        auto ended = [&] { out.endedAt = engine::Time::GameTime() - start; };
        heard.Add(root->RanOutOfWater.Add(ended));
        heard.Add(root->LevelCompleted.Add(ended));
        heard.Add(tree->GrewUp.Add([&] { out.grewUpAt = engine::Time::GameTime() - start; }));
        manager->StartGrowing();
        auto* label = gauge->transform().Find("Markers/Depth/Back/Text")->object().GetComponent<engine::ui::Label>();
        auto& best = gauge->transform().Find("Markers/Best/Flag")->object();
        while (!result && engine::Time::GameTime() - start < 30.0) {
            h->Frame(kFrame);
            out.gauge.push_back({engine::Time::GameTime() - start, root->Depth(), gauge->ActiveSelf(),
                                 gauge->transform().LocalPosition().x, label->Text(), best.ActiveSelf(),
                                 best.GetComponent<engine::ui::Image>()->Alpha()});
        }
        EXPECT_TRUE(result) << "the run never ended";
        if (result) out.data = *result;
        return out;
    }

    void ForgetProgress() {
        manager = nullptr;
        h.reset();
        SaveSystem::ResetForTests();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }

    RootProgress Saved() {
        EndScene();
        RootProgress p;
        p.Stars = -1;
        EXPECT_TRUE(SaveSystem::TryLoadData(p));
        return p;
    }
};

// Layer tops at 2 and 4 give one and two stars; only the finish gives the third. Down to depth 2 the root
// grows 1/64 per frame, down to 4 at half that, below at a quarter (a layer's top belongs to the layer
// above it).
TEST_F(RunOfALevel, StarsCountTheLayerTopsReachedAndTheFinishGivesThemAll) {
    struct Case {
        int frames;
        float depth;
        int stars;
    };
    const Case cases[] = {
        {127, 2.0f - 1.0f / 64, 0},  {128, 2.0f, 1}, {129, 2.0f + 1.0f / 64, 1},
        {382, 4.0f - 1.0f / 128, 1}, {383, 4.0f, 2}, {384, 4.0f + 1.0f / 128, 2},
    };
    for (const Case& c : cases) {
        ForgetProgress();
        const RunOutcome run = Run(c.frames);
        ASSERT_EQ(run.rootDepth, c.depth) << c.frames << " frames";
        EXPECT_EQ(run.data.stars, c.stars) << "depth " << c.depth;
        EXPECT_FALSE(run.data.levelCompleted);
        EXPECT_EQ(run.data.depth, c.depth);
        EXPECT_FLOAT_EQ(run.data.depthProgress, c.depth / kLevelDepth);
        EXPECT_EQ(run.data.levelCompleteBonus, 0);
        EXPECT_EQ(Saved().Stars, c.stars);
    }
    ForgetProgress();
    const RunOutcome finish = Run(0, true);
    EXPECT_TRUE(finish.data.levelCompleted);
    EXPECT_EQ(finish.data.stars, 3);
    EXPECT_GE(finish.rootDepth, kLevelDepth);
    EXPECT_EQ(finish.data.depth, kLevelDepth);  // capped at the finish, however far the root got
    EXPECT_EQ(finish.data.depthProgress, 1.0f);
}

// The worked example: 100 coins for the level, a run to a third of its depth and a gold bonus of 0.5
// earn ⌈33.3⌉ = 34 and ⌈16.7⌉ = 17; the bonus follows the gold upgrade's level.
TEST_F(RunOfALevel, MoneyIsTheRoundedUpShareOfTheLevelsMoneyAndTheBonusFollowsTheGoldUpgrade) {
    struct Case {
        int goldLevel;  // the content's bonus: 0 at level 1, 0.1 more per level
        int level;      // the game level played
        int earned;
        int bonus;
    };
    const Case cases[] = {{1, 1, 34, 0}, {6, 1, 34, 17}, {11, 1, 34, 34}, {6, 2, 34, 17}};
    for (const Case& c : cases) {
        ForgetProgress();
        RootProgress progress;
        progress.ParameterLevels[4] = c.goldLevel;
        ASSERT_TRUE(SaveSystem::SaveData(progress));
        game.level = c.level;
        const RunOutcome run = Run(128);  // depth 2, a third of 6
        ASSERT_FLOAT_EQ(run.data.depthProgress, 1.0f / 3.0f);
        EXPECT_FLOAT_EQ(manager->GoldBonus(), 0.1f * static_cast<float>(c.goldLevel - 1));
        EXPECT_EQ(run.data.earnedMoney, c.earned) << "gold level " << c.goldLevel << ", level " << c.level;
        EXPECT_EQ(run.data.bonusMoney, c.bonus) << "gold level " << c.goldLevel << ", level " << c.level;
        EXPECT_EQ(run.data.TotalMoney(), c.earned + c.bonus);
    }
    // The level's money grows along the table: row 1 pays 100, row 2 100 × its factor.
    ForgetProgress();
    std::const_pointer_cast<LevelsSet>(game.config.LevelsSet)->Levels[0].moneyPerLevel = 3;
    game.level = 2;
    EXPECT_EQ(Run(128).data.earnedMoney, 100);
}

TEST_F(RunOfALevel, BestDepthAndStarsAreKeptAcrossRunsAndClearedByACompletedLevel) {
    const RunOutcome first = Run(129);  // 2 + 1/64: one star, the first record
    EXPECT_EQ(first.data.depthRecord, 0.0f);
    EXPECT_EQ(first.data.depthRecordProgress, 0.0f);
    RootProgress saved = Saved();
    EXPECT_EQ(saved.BestDepth, 2.0f + 1.0f / 64);
    EXPECT_EQ(saved.Stars, 1);

    const RunOutcome shallower = Run(64);  // depth 1: no star of its own, a record that must hold
    EXPECT_EQ(shallower.data.stars, 1);
    EXPECT_EQ(shallower.data.depthRecord, 2.0f + 1.0f / 64);
    EXPECT_FLOAT_EQ(shallower.data.depthRecordProgress, (2.0f + 1.0f / 64) / kLevelDepth);
    saved = Saved();
    EXPECT_EQ(saved.BestDepth, 2.0f + 1.0f / 64);
    EXPECT_EQ(saved.Stars, 1);

    const RunOutcome deeper = Run(383);  // depth 4: two stars, a new record
    EXPECT_EQ(deeper.data.stars, 2);
    EXPECT_EQ(deeper.data.depthRecord, 2.0f + 1.0f / 64);
    EXPECT_EQ(Saved().BestDepth, 4.0f);

    const RunOutcome finish = Run(0, true);
    EXPECT_EQ(finish.data.stars, 3);
    EXPECT_EQ(finish.data.depthRecord, 4.0f);
    saved = Saved();
    EXPECT_EQ(saved.BestDepth, 0.0f);  // the next level starts with no record and no stars
    EXPECT_EQ(saved.Stars, 0);

    const RunOutcome next = Run(64);
    EXPECT_EQ(next.data.stars, 0);
    EXPECT_EQ(next.data.depthRecord, 0.0f);
}

TEST_F(RunOfALevel, UpgradeLevelsAreSavedAndResetProgressStartsOver) {
    RootProgress progress;
    progress.BestDepth = 3;
    progress.Stars = 2;
    progress.ParameterLevels = {2, 3, 1, 4, 5};
    ASSERT_TRUE(SaveSystem::SaveData(progress));
    Load();
    for (int i = 0; i < RootManager::PARAMETERS_COUNT; ++i)
        EXPECT_EQ(manager->Blocks()[static_cast<std::size_t>(i)]->CurrentLevel(),
                  progress.ParameterLevels[static_cast<std::size_t>(i)]);
    RootProgress saved = Saved();
    EXPECT_EQ(saved.ParameterLevels, progress.ParameterLevels);
    EXPECT_EQ(saved.BestDepth, 3.0f);
    EXPECT_EQ(saved.Stars, 2);

    Load();
    manager->ResetProgress();
    saved = Saved();
    EXPECT_EQ(saved.ParameterLevels, (std::array<int, 5>{1, 1, 1, 1, 1}));
    EXPECT_EQ(saved.BestDepth, 0.0f);
    EXPECT_EQ(saved.Stars, 0);
}

// The tree grows for the full time × (MinFullnes + (1 − MinFullnes) × the run's depth progress).
TEST_F(RunOfALevel, TheTreeGrowsByTheRunsDepthProgress) {
    struct Case {
        int frames;
        bool toFinish;
        float progress;
    };
    for (const Case c : {Case{128, false, 1.0f / 3}, Case{383, false, 2.0f / 3}, Case{0, true, 1.0f}}) {
        ForgetProgress();
        const RunOutcome run = Run(c.frames, c.toFinish);
        const double expected = kFullGrowingTime * (kMinFullness + (1 - kMinFullness) * c.progress);
        EXPECT_NEAR(run.grewUpAt - run.endedAt, expected, kFrame + 1e-6) << c.progress;
        // The record follows the tree's GrewUp by the configured wait.
        const double stoppedAt = run.gauge.back().time;
        EXPECT_NEAR(stoppedAt - run.grewUpAt, game.config.TimeAfterTreeGrewUp, kFrame + 1e-6) << c.progress;
    }
}

TEST_F(RunOfALevel, TheGaugeSlidesInAfterHalfASecondFollowsTheDepthAndSlidesOut) {
    const RunOutcome run = Run(383);
    const float rest = run.restX;
    // Off by as far as the gauge reaches: the right edge of its depth label's plate, 150 + 90 units
    // right of its centre (more than the least slide of 300).
    const float travel = rest + 150.0f + 90.0f;
    std::optional<double> shownAt;
    float farthest = -1e9f;
    for (const GaugeSample& s : run.gauge) {
        if (s.active && !shownAt) {
            shownAt = s.time;
            EXPECT_FLOAT_EQ(s.x, rest - travel);  // placed off to the left, moving from the next frame
        }
        if (s.time < run.endedAt) farthest = std::max(farthest, s.x);
    }
    ASSERT_TRUE(shownAt);
    EXPECT_NEAR(*shownAt, 0.5, kFrame + 1e-6);
    EXPECT_GT(farthest, rest + 1.0f);  // OutBack overshoots on the way in
    auto at = [&](double t) {
        for (const GaugeSample& s : run.gauge)
            if (s.time >= t - 1e-9) return s;
        return run.gauge.back();
    };
    EXPECT_NEAR(at(1.05).x, rest, 1e-3f);
    EXPECT_FALSE(at(0.75).bestShown);  // a first run on the level has no record to show
    // The number is the depth rounded up, fed every frame while the root grows.
    int checked = 0;
    for (const GaugeSample& s : run.gauge)
        if (s.time > *shownAt + kFrame && s.time < run.endedAt - 0.2) {
            EXPECT_EQ(s.text, std::to_string(static_cast<int>(std::ceil(s.rootDepth))) + "米") << s.time;
            ++checked;
        }
    EXPECT_GT(checked, 100);
    const GaugeSample& last = run.gauge.back();
    EXPECT_EQ(last.text, "4米");
    EXPECT_TRUE(last.active);
    EXPECT_FLOAT_EQ(last.x, rest - travel);  // slid out again after the run, still active
    EXPECT_NEAR(at(run.endedAt + 0.6).x, rest - travel, 1e-3f);
}

TEST_F(RunOfALevel, TheRecordMarkerShowsTheBestDepthAndFadesAsTheRootClosesIn) {
    RootProgress progress;
    progress.BestDepth = 1.28f;  // 0.16 of the ground; the content fades over the last 0.08
    ASSERT_TRUE(SaveSystem::SaveData(progress));
    const RunOutcome run = Run(128);
    std::vector<std::pair<float, float>> seen;  // (the root's fraction of the ground, alpha) while growing
    for (const GaugeSample& s : run.gauge)
        if (s.active && s.time > 0.6 && s.time < run.endedAt - 0.2) {
            EXPECT_TRUE(s.bestShown);
            const float fraction = s.rootDepth / kGroundDepth;
            EXPECT_NEAR(s.bestAlpha, std::clamp((0.16f - fraction) / 0.08f, 0.0f, 1.0f), 1e-5f) << s.time;
        }
    EXPECT_EQ(run.gauge.back().bestAlpha, 0.0f);  // passed the record
}

// The five values the root reads: speed clamped into the configured range after the ground's factor,
// water loss held at its floor.
TEST_F(RunOfALevel, TheGaugeTurnsSeeThroughWhileTheTipIsDrawnBehindIt) {
    Load();
    gauge->SetActive(true);  // as during a run
    auto* ui = gauge->GetComponent<RootDepthProgressUI>();
    const auto bounds = engine::ui::SubtreeCanvasBounds(*gauge);
    ASSERT_TRUE(bounds);
    // The point of the game plane drawn at a canvas point by the scene's camera, 10 in front of it.
    const engine::Vec2 size = gauge->GetComponent<engine::ui::RectTransform>()->GetCanvas()->Size();
    const float halfHeight = 10.0f * std::tan(30.0f * 3.14159265f / 180.0f);
    const auto worldAt = [&](engine::Vec2 c) {
        return engine::Vec3{(c.x / size.x * 2 - 1) * halfHeight * size.x / size.y, (c.y / size.y * 2 - 1) * halfHeight,
                            0};
    };
    const engine::Vec2 middle{(bounds->min.x + bounds->max.x) / 2, (bounds->min.y + bounds->max.y) / 2};
    EXPECT_TRUE(ui->Covers(worldAt(middle)));
    EXPECT_FALSE(ui->Covers(worldAt({bounds->max.x + 10, middle.y})));
    EXPECT_FALSE(ui->Covers(worldAt({middle.x, bounds->min.y - 10})));

    std::vector<engine::ui::Graphic*> graphics;
    gauge->GetComponentsInChildren(graphics);
    ASSERT_GT(graphics.size(), 2u);
    const auto alphas = [&] {
        std::set<float> seen;
        for (auto* g : graphics) seen.insert(g->Tint().a);
        return seen;
    };
    const auto follow = [&](bool behind, float seconds) {
        for (float t = 0; t < seconds; t += kFrame) {
            h->Frame(kFrame);
            ui->SetTipBehind(behind);
        }
    };
    follow(true, 0.05f);  // part of the way: every graphic fades together
    ASSERT_EQ(alphas().size(), 1u);
    const float partWay = *alphas().begin();
    EXPECT_LT(partWay, 1.0f);
    follow(true, 1.0f);
    ASSERT_EQ(alphas().size(), 1u);
    EXPECT_LT(*alphas().begin(), partWay);
    EXPECT_GT(*alphas().begin(), 0.0f);  // see-through, not gone
    follow(false, 1.0f);
    EXPECT_EQ(alphas(), std::set<float>{1.0f});
}

TEST_F(RunOfALevel, SpeedIsClampedAfterTheGroundFactorAndWaterLossHasAFloor) {
    Load();
    struct SpeedCase {
        float base;
        float speed;  // at depth 0, where the factor is 1; RootSpeed is 0.2..2
    };
    for (const SpeedCase c : {SpeedCase{0.1f, 0.2f}, SpeedCase{1.5f, 1.5f}, SpeedCase{3.0f, 2.0f}}) {
        speed->BaseValue = c.base;
        EXPECT_FLOAT_EQ(manager->Speed(), c.speed) << c.base;
    }
    struct WaterCase {
        float base;
        float loss;  // MinWaterLoss is 0.45
    };
    for (const WaterCase c : {WaterCase{0.2f, 0.45f}, WaterCase{0.45f, 0.45f}, WaterCase{0.8f, 0.8f}}) {
        water->BaseValue = c.base;
        EXPECT_FLOAT_EQ(manager->WaterLoss(), c.loss) << c.base;
    }
    speed->BaseValue = 1;
    water->BaseValue = 1;
    // Deeper than 4 the ground's factor is a quarter: 1.5 × 0.25 is inside the range, 0.5 × 0.25 is not.
    Run(385);
    speed->BaseValue = 1.5f;
    EXPECT_FLOAT_EQ(manager->Speed(), 0.375f);
    speed->BaseValue = 0.5f;
    EXPECT_FLOAT_EQ(manager->Speed(), 0.2f);
    EXPECT_FLOAT_EQ(manager->NumberOfRoots(), 0.0f);
    EXPECT_FLOAT_EQ(manager->LengthOfRoots(), manager->Blocks()[3]->Config->GetLevelValue(1));
}

}  // namespace
}  // namespace rw::test
