/*
 * Carries a run from placing the level to its result. Init instantiates the level, applies the
 * saved progress and subscribes to the growing root's two end events; StartGrowing then sets the
 * root going while UpdateUI refreshes the gauge every frame. Either end event leads through
 * OnRootRanOutOfWater to the tree, and after the tree has grown and a delay has passed,
 * OnGrowingStoped works out stars and coins and raises GrowingStoped. Init has to run first,
 * because the configuration is reached through _gameData.
 */
#include "game/root/RootManager.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Tween.hpp"
#include "engine/diagnostics/Log.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/analytics/AnalyticsManager.hpp"
#include "game/flow/GameConfig.hpp"
#include "game/flow/IGameData.hpp"
#include "game/level/Ground.hpp"
#include "game/level/Level.hpp"
#include "game/root/GrowRoot.hpp"
#include "game/saves/SaveSystem.hpp"
#include "game/screens/RootDepthProgressUI.hpp"
#include "game/tree/Tree.hpp"
#include "utils/CameraFollow.hpp"
#include "utils/TimedActions.hpp"

namespace rw {
namespace {
/// ⌈value⌉ as a coin count, held at the largest count instead of overflowing.
int CeilToCoins(double value) {
    const double c = std::ceil(value);
    // The negated comparison also catches NaN, which then gives the largest count. The test has to
    // come before the cast, since converting a double outside the range of int is undefined. 12.1
    // becomes 13, and -0.5 rounds up to zero.
    if (!(c < static_cast<double>(std::numeric_limits<int>::max()))) return std::numeric_limits<int>::max();
    if (c < 0) return 0;
    return static_cast<int>(c);
}
}  // namespace

void RootManager::DescribeSettings(engine::Schema<RootManager>& s) {
    s.Field("_growRoot", &RootManager::_growRoot);
    s.Field("_tree", &RootManager::_tree);
    s.Field("_depthProgressUI", &RootManager::_depthProgressUI);
    s.Optional("_treeTapBtn", &RootManager::_treeTapBtn);
    s.Field("_speed", &RootManager::_speed);
    s.Field("_water", &RootManager::_water);
    s.Field("_number", &RootManager::_number);
    s.Field("_length", &RootManager::_length);
    s.Field("_money", &RootManager::_money);
}

void RootManager::OnCreate() {
    _levelCompleted = false;
    _camera = CameraFollow::main();
    // This order gives each index of ParameterLevels its meaning: 0 speed, 1 water, 2 number, 3
    // length, 4 money. Changing it would hand saved levels to the wrong parameters.
    _parameterBlocks = {&_speed, &_water, &_number, &_length, &_money};
    KeepUntilDestroyed(_speed.Upgraded.Add([] { AnalyticsManager::OnUpgradeSpeed(); }));
    KeepUntilDestroyed(_water.Upgraded.Add([] { AnalyticsManager::OnUpgradeWater(); }));
    KeepUntilDestroyed(_number.Upgraded.Add([] { AnalyticsManager::OnUpgradeNumber(); }));
    KeepUntilDestroyed(_length.Upgraded.Add([] { AnalyticsManager::OnUpgradeLength(); }));
    KeepUntilDestroyed(_money.Upgraded.Add([] { AnalyticsManager::OnUpgradeBonus(); }));
    if (_treeTapBtn) {
        _treeTapBtn->object().SetActive(false);
        KeepUntilDestroyed(_treeTapBtn->OnClick.Add([this] { _tree->Hurry(); }));
    }
}

const GameConfig& RootManager::GameConfig() const { return _gameData->GameConfig(); }

void RootManager::Init(IGameData& gameData) {
    // Set before anything else, because GameConfig() reads through this pointer.
    _gameData = &gameData;
    const auto& levelTemplate = GameConfig().GetLevelConfig(gameData.DifficultyLevel()).level;
    engine::GameObject* env =
        scene().Instantiate(*levelTemplate.prototype, nullptr, engine::Vec3{0, 0, 0}, engine::Quat::Identity());
    _levelEnvironment = env->GetComponent<Level>();
    _levelDepth = _levelEnvironment->Depth();
    // Searched for only after the level has been instantiated, so that a Ground belonging to it
    // can be found.
    _ground = scene().FindObjectOfType<Ground>();
    _depthProgressUI->object().SetActive(false);
    if (_camera) {
        _camera->Bounds.horizontal = _levelEnvironment->HorizontalBounds();
        // Depth counts downwards, so the lower bound is negated: a MaxDepth of 80 gives the range
        // -80 to 100.
        _camera->Bounds.vertical = std::make_shared<FloatRange>(-_ground->MaxDepth(), 100.0f);
    }
    RootProgress progress;
    SaveSystem::LoadDataOrDefault<RootProgress>(progress, RootProgress{});
    // The parameter blocks are bound before the root's Init receives this manager, so the values
    // it can ask for are ready.
    ApplyData(progress);
    _growRoot->Init(GameConfig().RootConfig, this, GameConfig().SubrootConfig);
    _growRoot->SetGrowthLimits(GameConfig().RootSpeed->Max, GameConfig().MinWaterLoss);
    KeepWhileEnabled(_growRoot->LevelCompleted.Add<&RootManager::OnLevelCompleted>(this));
    KeepWhileEnabled(_growRoot->RanOutOfWater.Add<&RootManager::OnRootRanOutOfWater>(this));
    _initialised = true;
}

void RootManager::ApplyData(const RootProgress& data) {
    _bestDepth = data.BestDepth;
    _stars = data.Stars;
    for (int i = 0; i < PARAMETERS_COUNT; ++i) {
        ParameterBlock& block = *_parameterBlocks[static_cast<std::size_t>(i)];
        // Init, a reset and a restore all come through here, so the block may still be bound from
        // an earlier call.
        block.Unbind();
        // A saved level out of range keeps what was paid for: the nearest level the parameter has.
        const int saved = data.ParameterLevels[static_cast<std::size_t>(i)];
        int level = std::max(saved, 1);
        // The cap applies to limited parameters only, and MaxLevel itself counts as at least 1 so
        // that it cannot undo the line above. A saved 12 with MaxLevel 10 gives 10; without a
        // limit it stays 12.
        if (block.Config->IsLimited) level = std::min(level, std::max(block.Config->MaxLevel, 1));
        if (level != saved)
            engine::Log::Error("Saved upgrade level ParameterLevels[" + std::to_string(i) + "] = " +
                               std::to_string(saved) + " is out of range; using level " + std::to_string(level));
        try {
            block.Init(level, *_gameData);
        } catch (const std::out_of_range& e) {
            // A saved level outside the parameter's range must not stop the game: start it over at 1.
            engine::Log::Error(std::string("Saved upgrade level refused: ") + e.what());
            // The refused Init may have got part of the way, so the block is released before the
            // second try.
            block.Unbind();
            block.Init(1, *_gameData);
        }
    }
}

void RootManager::ResetProgress() { ApplyData(RootProgress{}); }

void RootManager::StartGrowing() {
    if (_camera) {
        _camera->IsFollowing = true;
        CameraFollow* camera = _camera;
        // Damping goes from 0.5 to 0.1 as t goes from 0 to 1; the clamp holds it at 0.1 should t
        // run past 1.
        PelnorExtensions::DoForSeconds(
            *this, 0.5f, [camera](float t) { camera->Damp = engine::LerpUnclamped(0.5f, 0.1f, engine::Clamp01(t)); });
    }
    // Has to be true before UpdateUI starts, whose loop slides the gauge out and ends as soon as
    // it finds this false.
    _isGrowing = true;
    _growRoot->StartGrowing();
    StartTask(UpdateUI(this));
}

engine::Task RootManager::UpdateUI(RootManager* self) {
    co_await engine::WaitSeconds{0.5f};
    RootDepthProgressUI& ui = *self->_depthProgressUI;
    engine::Transform& t = ui.transform();
    ui.object().SetActive(true);
    // Off to the left by at least 300 units, and by as far as the display reaches with its texts and
    // marks, so nothing of it shows before and after.
    const auto reach = engine::ui::SubtreeCanvasBounds(ui.object());
    // A right edge at 420 gives a travel of 420; one at 180, or no bounds at all, gives 300.
    const float travel = std::max(300.0f, reach ? reach->max.x : 0.0f);
    // Shifted out at once and tweened back by the same travel, so the gauge comes to rest where it
    // was laid out.
    t.SetLocalPosition(t.LocalPosition() + engine::Vec3{-travel, 0, 0});
    engine::Tweens::MoveBy(t, {travel, 0, 0}, 0.5f).SetEase(engine::Ease::OutBack);
    co_await engine::WaitNextFrame{};
    ui.SetBestDepthActive(self->_bestDepth > 0);
    ui.SetBestProgress(self->_bestDepth / self->_ground->MaxDepth());
    for (;;) {
        if (!self->_isGrowing) {
            engine::Tweens::MoveBy(t, {-travel, 0, 0}, 0.5f).SetEase(engine::Ease::InBack);
            co_return;
        }
        const float depth = self->_growRoot->Depth();
        // Divided by the ground's MaxDepth like the best-depth mark, so both share one scale.
        // DepthProgress divides by the level depth instead.
        ui.SetProgress(depth / self->_ground->MaxDepth());
        // Capped first and then rounded up: 12.2 shows 13, and 50.4 in a level 50 deep shows 50.
        ui.SetDepth(static_cast<int>(std::ceil(std::min(depth, self->_levelDepth))));
        ui.SetTipBehind(ui.Covers(self->_growRoot->WorldEndPosition()));
        co_await engine::WaitNextFrame{};
    }
}

float RootManager::GetSpeedByDepth() const { return _ground->DepthToSpeed(_growRoot->Depth()); }

float RootManager::Speed() const {
    // The upgrade scales the speed the ground gives for the current depth, and the product is held
    // within RootSpeed. A value of 0.5 at a depth speed of 4 asks for 2.
    return GameConfig().RootSpeed->Clamp(_speed.CurrentNormalizedValue() * GetSpeedByDepth());
}

float RootManager::WaterLoss() const { return std::max(_water.CurrentNormalizedValue(), GameConfig().MinWaterLoss); }

float RootManager::NumberOfRoots() const { return _number.CurrentValue(); }
float RootManager::LengthOfRoots() const { return _length.CurrentValue(); }
float RootManager::GoldBonus() const { return _money.CurrentValue(); }

float RootManager::DepthProgress() const { return engine::Clamp01(_growRoot->Depth() / _levelDepth); }

void RootManager::OnLevelCompleted() {
    // Reaching the finish ends the run by the same path as running dry. The flag and the full
    // stars are set beforehand, because OnGrowingStoped reads both.
    _levelCompleted = true;
    _stars = GameConfig().MaxStars;
    OnRootRanOutOfWater();
}

void RootManager::OnRootRanOutOfWater() {
    _isGrowing = false;
    // Subscribed before Grow is called, so GrewUp cannot be missed even if it is raised at once.
    _treeGrewUp = _tree->GrewUp.Add<&RootManager::OnTreeGrewUp>(this);
    _tree->Grow(DepthProgress());
    if (_treeTapBtn) _treeTapBtn->object().SetActive(true);
    if (_camera) {
        _camera->Damp = 0.5f;
        CameraFollow* camera = _camera;
        const float height = static_cast<float>(GameConfig().CameraHeightOnLoad);
        PelnorExtensions::DoForSeconds(*this, 2.0f, [camera, height] { camera->MoveToPosition({0, height, 0}); });
    }
}

void RootManager::OnTreeGrewUp() {
    // Released here so that another GrewUp cannot schedule the end of the run twice.
    _treeGrewUp.Reset();
    if (_treeTapBtn) _treeTapBtn->object().SetActive(false);
    PelnorExtensions::DoAfterSeconds(*this, GameConfig().TimeAfterTreeGrewUp, [this] { OnGrowingStoped(); });
}

void RootManager::OnGrowingStoped() {
    const float d = _growRoot->Depth();
    const float L = _levelDepth;
    const int N = GameConfig().MaxStars;
    const float depth = std::min(d, L);
    const float depthProgress = DepthProgress();
    const float record = _bestDepth;
    const float recordProgress = engine::Clamp01(record / L);
    int depthStars = 0;
    // The first threshold reached wins. With MaxStars 3, index 0 gives 2 stars and index 1 gives
    // 1; the third star is not given by this loop.
    for (int i = 0; i <= N - 2; ++i) {
        if (depth >= _ground->GetDepthFromEnd(i)) {
            depthStars = N - 1 - i;
            break;
        }
    }
    // Keeps stars from earlier runs and the full count set by OnLevelCompleted, so a shallow run
    // cannot lower them.
    _stars = std::max(_stars, depthStars);
    const float money = GameConfig().GetMoneyForLevel(_gameData->DifficultyLevel());

    GameOverData data;
    data.depth = depth;
    data.depthProgress = depthProgress;
    data.depthRecord = record;
    data.depthRecordProgress = recordProgress;
    // Each amount is rounded up by itself. Progress 0.5 with level money 75 earns 38 from 37.5,
    // and a bonus factor of 0.5 adds 19 from 18.75.
    data.earnedMoney = CeilToCoins(static_cast<double>(depthProgress * money));
    data.bonusMoney = CeilToCoins(static_cast<double>(depthProgress * money * _money.CurrentValue()));
    data.stars = _stars;
    data.levelCompleted = _levelCompleted;
    data.levelCompleteBonus = 0;
    data.endReason = _growRoot->EndReason();
    GrowingStoped.Invoke(data);

    // Raised only after the event, so listeners still find the record as it stood before this run.
    // It takes the uncapped depth, unlike data.depth.
    _bestDepth = std::max(_bestDepth, d);
    if (_levelCompleted) {
        // A completed level leaves no record behind, so the progress saved afterwards starts with
        // no best depth and no stars.
        _bestDepth = 0;
        _stars = 0;
    }
}

void RootManager::OnDisable() {
    // The entries are null until OnCreate has filled the array, hence the check.
    for (ParameterBlock* block : _parameterBlocks)
        if (block) block->Unbind();
}

// Writes the levels in the block order that ApplyData reads them in. The blocks are dereferenced
// unchecked, so OnCreate must have run.
RootManager::RootProgress RootManager::CurrentProgress() const {
    RootProgress p;
    p.BestDepth = _bestDepth;
    p.Stars = _stars;
    for (int i = 0; i < PARAMETERS_COUNT; ++i)
        p.ParameterLevels[static_cast<std::size_t>(i)] = _parameterBlocks[static_cast<std::size_t>(i)]->CurrentLevel();
    return p;
}

}  // namespace rw
