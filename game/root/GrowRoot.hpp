// The root the player steers. Every frame its head is pushed along the steering direction taken
// from the joystick (it never stops by itself: released, it keeps its last direction), slowed or
// stopped by a look-ahead ray against the obstacles, while a water budget drains per second of
// growth. It takes water and poison, splits off side roots at random intervals along its length and
// on every water find, and ends the run when it touches the finish or when its water is gone for
// good; then the camera walks back along it from the tip to the start while its material fills, and
// LevelCompleted or RanOutOfWater is raised, exactly one of them per run.
//
// The five upgradable values are read afresh from IRootParameters at every use.
//
// Timed tasks, all started by StartGrowing and ended in one place, the end of Growing:
//  - Growing: the run itself; grows the root every frame while there is water, waits while it is dry.
//    When the growth is over it stops Branching and StepSounds and awaits EndSequence, which awaits
//    FillingUp (the walk back) and raises the end event. Nothing outlives it but the scene's tweens.
//  - Branching: a side root every few lengths of growth, while growing with water.
//  - StepSounds: a step sound every StepSoundPlayingDeltaLength of growth.
// Found water flows in through a timed action of its own, which ends by itself (or with the root).
// The run's end as a whole, past this root, is told in game/flow/GameManager.hpp.
#pragma once

#include <memory>
#include <vector>

#include "engine/content/TemplateLibrary.hpp"
#include "engine/core/Event.hpp"
#include "engine/input/Joystick.hpp"
#include "game/flow/GameOverData.hpp"
#include "game/root/IRootParameters.hpp"
#include "game/root/Root.hpp"
#include "game/root/RootConfig.hpp"
#include "utils/FloatRange.hpp"

namespace rw {

class Poison;

class GrowRoot : public Root {
public:
    /// Stores the tuning and the upgradable values and fills the water to StartWaterAmount, without
    /// touching the material (the first spend or gain writes "_WaterLength").
    /// `parameters` must outlive the root (the run's manager, in the same scene).
    void Init(const RootConfig& config, IRootParameters* parameters, const rw::SubrootConfig& subrootConfig);
    /// The fastest the root may grow and the least water it may spend per second of growth (the
    /// content's limits). With them the root makes room at the start of a run, and on each water find,
    /// for the longest root its water can carry, so that growing allocates nothing; without them
    /// (or when water is not spent) its lists grow as needed.
    void SetGrowthLimits(float maxSpeed, float minWaterLoss);
    /// Begins the run: shows the joystick and the aim marker and starts growing, branching and stepping.
    void StartGrowing();
    /// Tuning switch: forgets the growing side roots and shows or hides them all; while off no side
    /// root is spawned.
    void SetSubrootsActive(bool active);
    /// Water found by this root or by one of its side roots: it flows in over time and
    /// ⌈√NumberOfRoots⌉ side roots spawn at the tip.
    void OnWaterFound(float water) override;

    /// Deepest point reached: the largest −y of the drawn end so far, local units.
    float Depth() const { return _depth; }
    /// Water left.
    float Water() const { return _water; }
    const RootConfig& Config() const { return _config; }
    const rw::SubrootConfig& SubrootConfig() const { return _subrootConfig; }
    IRootParameters* Params() const { return _params; }
    /// Growth running: from StartGrowing until the finish is touched.
    bool IsActive() const { return _isActive; }
    bool IsPoisoned() const { return _isPoisoned; }
    /// Side roots spawned and not yet finished (can go below 0 after SetSubrootsActive).
    int ChildGrowingsCount() const { return _childGrowingsCount; }
    /// Unit steering direction, z = 0.
    engine::Vec3 Direction() const { return _direction; }
    /// Whether a rock right in front of the tip holds it still this frame.
    bool IsStalled() const { return _stalled; }
    /// Why the run ended (or would, were it over now): the finish, else how the water last ran dry.
    RunEnd EndReason() const { return _finishRiched ? RunEnd::Finish : _dryReason; }

    /// Water is spent while growing; off, only found water changes it. Open to tuning controls.
    bool IsSpendingWater = true;
    /// Open to tuning controls; nothing in the game reads them.
    int VibrationMilliseconds = 10;
    int VibrationAmplitude = 20;

    /// Each water find (own or a side root's), before the water flows in.
    engine::Event<> TookWater;
    /// End of a run that did not reach the finish, after the filling-up walk.
    engine::Event<> RanOutOfWater;
    /// End of a run that reached the finish, after the shake and the filling-up walk.
    engine::Event<> LevelCompleted;

    static void DescribeSettings(engine::Schema<GrowRoot>& s);

protected:
    void OnCreate() override;
    void OnPhysicsStep() override;
    void OnColliding(engine::Collider2D& collider) override;

private:
    void SetWater(float water);
    /// Switches the low-water pulse on or off for the water left, with its sound on the way down.
    void UpdateLowWater();
    /// The feedback of the tip running into a rock.
    void Bump();
    void UpdateRoot();
    void SpendWater();
    void AddWater(float water);
    /// Makes room for the length that `water` more can grow.
    void ReserveForWater(float water);
    void TakePoison(Poison& poison);
    void Branch();
    engine::Task Growing();
    /// Stops the tasks that only make sense while growing (the end of Growing calls it).
    void StopGrowingTasks();
    engine::Task EndSequence();
    engine::Task FillingUp();
    engine::Task Branching();
    engine::Task StepSounds();

    // settings
    engine::Ref<engine::Joystick> _joystick;            // steering input; its object is shown while growing
    engine::Ref<engine::GameObject> _rootBase;          // hidden at creation
    engine::Ref<engine::GameObject> _aimPoint;          // aim marker; its right-hand axis aims new side roots
    engine::TemplateRef _subrootTemplate;               // template with a SubRoot
    engine::Ref<engine::GameObject> _subrootContainer;  // parent of new side roots, unrotated
    float _keyPointsDeltaDistance = 0;                  // length between the key points of the end walk
    float _width = 0;                                   // "_Width" and the head's scale
    int _obstacleLayer = 0;                             // layer mask of the look-ahead ray (bit i = layer i)
    std::shared_ptr<FloatRange> _raycastDistRange;      // Max: ray length; (Min, Max): slow-down input
    std::shared_ptr<FloatRange> _speedCoeffRange;       // slow-down output, square-rooted into the speed factor
    // Feedback, each off at 0: below this share of StartWaterAmount the water pulses ("_LowWater" 1)
    // and "lowwater" plays once; a tip stopped by a rock plays "bump", ticks and shakes the camera,
    // at most once every _bumpCooldown seconds.
    float _lowWaterShare = 0;
    float _bumpShakeDuration = 0;  // s
    float _bumpShakeStrength = 0;  // world units
    float _bumpCooldown = 0;       // s

    RootConfig _config;
    rw::SubrootConfig _subrootConfig;
    IRootParameters* _params = nullptr;

    bool _isActive = false;
    bool _finishRiched = false;
    engine::Vec3 _direction{0, -1, 0};
    float _water = 0;
    bool _isPoisoned = false;
    int _childGrowingsCount = 0;
    // Points along the root for the end walk: x, y the local position, z the root's length there.
    std::vector<engine::Vec3> _keyPointsOfRoot;
    float _lastKeyPointLength = 0;
    float _maxSpeed = 0;  // growth limits, see SetGrowthLimits; 0: none given
    float _minWaterLoss = 0;
    float _reach = 0;  // the longest the root can grow on the water it had so far

    bool _stalled = false;
    bool _lowWater = false;
    double _lastBump = -1e9;                 // game time of the last bump
    RunEnd _dryReason = RunEnd::OutOfWater;  // set each time the water runs dry
    bool _inputLost = false;
    float _depth = 0;
    bool _subrootsEnabled = true;
    engine::TaskHandle _branching;  // started and stopped with the growth
    engine::TaskHandle _stepSounds;
};

}  // namespace rw
