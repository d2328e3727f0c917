// Owns one run of a level: places the level, configures the player root with the five upgradable
// values, keeps the depth gauge up to date, lets the tree grow by the result and reports the run's
// record through GrowingStoped. Saves the root progress when destroyed (at every scene reload).
#pragma once

#include <array>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Settings.hpp"
#include "engine/ui/Button.hpp"
#include "game/economy/ParameterBlock.hpp"
#include "game/flow/GameOverData.hpp"
#include "game/root/IRootParameters.hpp"
#include "game/saves/RootProgress.hpp"

namespace rw {

class GrowRoot;
class Tree;
class RootDepthProgressUI;
class Level;
class Ground;
class CameraFollow;
class IGameData;
struct GameConfig;

class RootManager : public engine::Component, public IRootParameters {
public:
    using RootProgress = rw::RootProgress;
    using ParameterBlock = rw::ParameterBlock;
    static constexpr int PARAMETERS_COUNT = 5;

    /// Raised once at the end of a run with its record.
    engine::Event<const GameOverData&> GrowingStoped;

    void Init(IGameData& gameData);
    /// Applies a fresh record (level 1 everywhere, no best depth, no stars); stored at the reload.
    void ResetProgress();
    /// Applies a restored record (already checked against the content); stored at the reload.
    void RestoreProgress(const RootProgress& data) { ApplyData(data); }
    void StartGrowing();
    /// The saved record as it is now; the game flow manager writes it with its own record, as one change.
    RootProgress CurrentProgress() const;
    /// Whether Init ran, so that CurrentProgress holds this player's progress.
    bool IsInitialised() const { return _initialised; }

    float Speed() const override;
    float WaterLoss() const override;
    float NumberOfRoots() const override;
    float LengthOfRoots() const override;
    float GoldBonus() const override;
    /// clamp01(root depth / level depth).
    float DepthProgress() const;
    const rw::GameConfig& GameConfig() const;
    const ParameterInfo& SpeedParameter() const { return _speed; }
    const ParameterInfo& WaterParameter() const { return _water; }
    const std::array<ParameterBlock*, PARAMETERS_COUNT>& Blocks() const { return _parameterBlocks; }
    bool IsGrowing() const { return _isGrowing; }
    GrowRoot* Root() const { return _growRoot.Get(); }
    Level* LevelEnvironment() const { return _levelEnvironment; }
    float BestDepth() const { return _bestDepth; }
    int Stars() const { return _stars; }

    static void DescribeSettings(engine::Schema<RootManager>& s);

protected:
    void OnCreate() override;
    void OnDisable() override;

private:
    void ApplyData(const RootProgress& data);
    float GetSpeedByDepth() const;
    void OnLevelCompleted();
    void OnRootRanOutOfWater();
    void OnTreeGrewUp();
    void OnGrowingStoped();
    static engine::Task UpdateUI(RootManager* self);

    engine::Ref<GrowRoot> _growRoot;
    engine::Ref<Tree> _tree;
    engine::Subscription _treeGrewUp;  // from the end of a run until the tree has grown
    engine::Ref<RootDepthProgressUI> _depthProgressUI;
    engine::Ref<engine::ui::Button> _treeTapBtn;  // optional: covers the screen while the tree grows; a tap hurries it
    ParameterBlock _speed;
    ParameterBlock _water;
    ParameterBlock _number;
    ParameterBlock _length;
    ParameterBlock _money;

    std::array<ParameterBlock*, PARAMETERS_COUNT> _parameterBlocks{};
    bool _isGrowing = false;
    Level* _levelEnvironment = nullptr;
    Ground* _ground = nullptr;
    float _bestDepth = 0;
    int _stars = 0;
    float _levelDepth = 0;
    bool _levelCompleted = false;
    CameraFollow* _camera = nullptr;
    IGameData* _gameData = nullptr;
    bool _initialised = false;
};

}  // namespace rw
