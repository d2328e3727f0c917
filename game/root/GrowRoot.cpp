/*
 * Runs the player's root from its first growth to the end of the run. StartGrowing launches three
 * tasks: Growing steers, grows and spends water frame by frame, while Branching and StepSounds
 * wait on the length it adds. Contacts from the physics step can end growth or poison the root,
 * and side roots send found water to OnWaterFound. Once growth is over, Growing stops the other
 * two tasks and plays the ending, which walks back along the recorded key points before raising
 * the final event. Init must come before StartGrowing, which uses its water and parameters.
 */
#include "game/root/GrowRoot.hpp"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Tween.hpp"
#include "engine/physics/Physics2D.hpp"
#include "engine/render/Camera.hpp"
#include "game/flow/VibrationManager.hpp"
#include "game/level/Poison.hpp"
#include "game/root/SubRoot.hpp"
#include "utils/AudioManager.hpp"
#include "utils/CameraFollow.hpp"
#include "utils/DebugWatcher.hpp"
#include "utils/MathUtils.hpp"
#include "utils/PelnorExtensions.hpp"
#include "utils/Random.hpp"
#include "utils/TimedActions.hpp"

namespace rw {
namespace {
using engine::Vec2;
using engine::Vec3;

// Fixed parts of the root's behaviour (not tuning).
constexpr float kReleasedInputSqr = 0.01f;        // input of length 0.1 or less counts as released
constexpr float kRegainDamp = 0.01f;              // damping of the turn back to a new input after a release
constexpr float kRegainedAngle = 1.0f;            // degrees: closer than this the direction follows at once
constexpr float kBranchingLengthPerRoot = 10.0f;  // scheduled branch spacing is this / NumberOfRoots
constexpr float kBranchDepthOffset = 0.01f;       // side roots sit just behind the root
constexpr float kWidthExponent = 0.3333f;         // side-root width grows with this power of its length
constexpr int kShakeVibrato = 10;
constexpr float kShakeRandomness = 90.0f;

struct Properties {
    int width = engine::Material::PropertyId("_Width");
    int waterLength = engine::Material::PropertyId("_WaterLength");
    int fillLength = engine::Material::PropertyId("_FillLength");
    int isPoisoned = engine::Material::PropertyId("_IsPoisoned");
    int lowWater = engine::Material::PropertyId("_LowWater");
};
// The ids are looked up on the first call and kept, so no lookup runs during static
// initialisation.
const Properties& Property() {
    static const Properties ids;
    return ids;
}

float Angle2D(Vec3 a, Vec2 b) { return Vec2::Angle(Vec2{a.x, a.y}, b); }
}  // namespace

void GrowRoot::DescribeSettings(engine::Schema<GrowRoot>& s) {
    DescribeBase(s);
    s.Field("_joystick", &GrowRoot::_joystick);
    s.Field("_rootBase", &GrowRoot::_rootBase);
    s.Field("_aimPoint", &GrowRoot::_aimPoint);
    s.Field("_subrootTemplate", &GrowRoot::_subrootTemplate);
    s.Field("_subrootContainer", &GrowRoot::_subrootContainer);
    s.Field("_keyPointsDeltaDistance", &GrowRoot::_keyPointsDeltaDistance);
    s.Field("_width", &GrowRoot::_width);
    s.Field("_obstacleLayer", &GrowRoot::_obstacleLayer);
    s.Field("_raycastDistRange", &GrowRoot::_raycastDistRange);
    s.Field("_speedCoeffRange", &GrowRoot::_speedCoeffRange);
    s.Optional("_lowWaterShare", &GrowRoot::_lowWaterShare);
    s.Optional("_bumpShakeDuration", &GrowRoot::_bumpShakeDuration);
    s.Optional("_bumpShakeStrength", &GrowRoot::_bumpShakeStrength);
    s.Optional("_bumpCooldown", &GrowRoot::_bumpCooldown);
    s.Optional("IsSpendingWater", &GrowRoot::IsSpendingWater);
    s.Optional("VibrationMilliseconds", &GrowRoot::VibrationMilliseconds);
    s.Optional("VibrationAmplitude", &GrowRoot::VibrationAmplitude);
}

void GrowRoot::OnCreate() {
    Root::OnCreate();
    _rootBase->SetActive(false);
    _joystick->object().SetActive(false);
    _aimPoint->SetActive(false);
    const Vec3 end = LocalEndPosition();
    // A key point keeps its position in x and y and the line's length there in z; this first one
    // has length 0, and FillingUp relies on the list never being empty.
    _keyPointsOfRoot.assign(1, Vec3{end.x, end.y, 0.0f});
    _lastKeyPointLength = 0;
    _childGrowingsCount = 0;
    _isActive = _finishRiched = _isPoisoned = _inputLost = _stalled = _lowWater = false;
    // Far enough in the past for the first bump to pass the cooldown.
    _lastBump = -1e9;
    _dryReason = RunEnd::OutOfWater;
    _direction = {0, -1, 0};
}

void GrowRoot::Init(const RootConfig& config, IRootParameters* parameters, const rw::SubrootConfig& subrootConfig) {
    _config = config;
    _params = parameters;
    _subrootConfig = subrootConfig;
    _water = _config.StartWaterAmount;
}

void GrowRoot::SetGrowthLimits(float maxSpeed, float minWaterLoss) {
    _maxSpeed = maxSpeed;
    _minWaterLoss = minWaterLoss;
}

// With a top speed of 2, a range maximum of 4, a loss of 0.5 and a poison factor of 2, 10 water
// adds 2 * 2 * 10 / 0.5 = 80 units. They go on top of the old reach or the current length,
// whichever is larger, so water still unspent stays counted.
void GrowRoot::ReserveForWater(float water) {
    // Each unit of water grows at most the fastest speed (the look-ahead ray's factor included) over
    // the least loss (poison's factor included, should it lower the loss) of length.
    const float fastest = _maxSpeed * std::max(1.0f, std::sqrt(std::max(_speedCoeffRange->Max, 0.0f)));
    const float leastLoss = _minWaterLoss * std::min(1.0f, _config.PoisonedLosingCoeff);
    // If water is not spent or the loss can be 0, the length has no bound to reserve for.
    if (!IsSpendingWater || fastest <= 0.0f || leastLoss <= 0.0f || water <= 0.0f) return;
    // The frame that spends the last water grows one step past the reach: one key point more at most,
    // which both reservations leave room for.
    _reach = std::max(_reach, Length()) + water * fastest / leastLoss;
    Line()->ReserveForLength(_reach);
    if (_keyPointsDeltaDistance > 0.0f) {
        const float points = _reach / _keyPointsDeltaDistance + 2.0f;
        const auto cap = static_cast<float>(GrowingLine2D::kMaxReservedKeyPoints);
        // The cap is applied before the cast, so a huge estimate is neither converted nor
        // allocated in full; past it the vector grows as usual.
        _keyPointsOfRoot.reserve(static_cast<std::size_t>(std::ceil(std::min(points, cap))));
    }
}

void GrowRoot::StartGrowing() {
    _reach = 0;
    ReserveForWater(_water);
    _joystick->object().SetActive(true);
    _isActive = true;
    _aimPoint->SetActive(true);
    Material()->SetFloat(Property().width, _width);
    _headCollider->transform().SetLocalScale({_width, _width, _width});
    // _isActive has to be set by now, because Growing goes straight to the ending when it finds it
    // false.
    StartTask(Growing());
    _branching = StartTask(Branching());
    _stepSounds = StartTask(StepSounds());
}

void GrowRoot::SetSubrootsActive(bool active) {
    // Zeroing the count keeps a dry root from waiting for side roots that were growing before the
    // switch.
    _childGrowingsCount = 0;
    _subrootsEnabled = active;
    _subrootContainer->SetActive(active);
}

// The material gets a length, not an amount: 30 water at 5 per unit writes 6. Nothing is clamped,
// so the last spend may leave the water slightly below 0, which the callers' tests treat as dry.
void GrowRoot::SetWater(float water) {
    _water = water;
    Material()->SetFloat(Property().waterLength, _water / _config.DrawingWaterPerUnit);
    UpdateLowWater();
}

void GrowRoot::UpdateLowWater() {
    // An empty root does not count as low: with 100 starting water and a share of 0.2, the warning
    // holds above 0 and below 20.
    const bool low = _isActive && _water > 0 && _water < _lowWaterShare * _config.StartWaterAmount;
    // The material and the sound are touched only when the state changes, not on each water
    // update.
    if (low == _lowWater) return;
    _lowWater = low;
    Material()->SetFloat(Property().lowWater, low ? 1.0f : 0.0f);
    if (low) AudioManager::Play("lowwater");
}

void GrowRoot::Bump() {
    // A duration of 0 turns off the whole bump, sound and haptic included; the negated test also
    // catches NaN.
    if (!(_bumpShakeDuration > 0.0f)) return;
    const double now = engine::Time::GameTime();
    if (now - _lastBump < _bumpCooldown) return;
    _lastBump = now;
    AudioManager::Play("bump");
    VibrationManager::Haptic(engine::HapticType::LightImpact);
    if (engine::Camera* camera = engine::Camera::Main())
        engine::Tweens::ShakePosition(camera->transform(), _bumpShakeDuration, _bumpShakeStrength, kShakeVibrato,
                                      kShakeRandomness, true);
}

void GrowRoot::OnPhysicsStep() {
    // A dry root makes no contacts of its own, so while it waits only side roots can bring water.
    if (_isActive && _water > 0) SearchContacts();
}

void GrowRoot::OnColliding(engine::Collider2D& collider) {
    if (collider.object().CompareTag("Finish")) {
        // Growing sees the cleared flag at its next check and leaves its loop; _finishRiched then
        // selects the ending.
        _isActive = false;
        _finishRiched = true;
        return;
    }
    if (auto* poison = collider.object().GetComponent<Poison>()) {
        TakePoison(*poison);
        return;
    }
    Root::OnColliding(collider);
}

// The order matters: the direction is settled first, the ray looks along it, growth uses the ray's
// factor, and water is spent last, so that a stall found in this frame can already decide why the
// root ran dry.
void GrowRoot::UpdateRoot() {
    const float dt = engine::Time::DeltaTime();

    const Vec2 input{_joystick->Horizontal(), _joystick->Vertical()};
    if (input.SqrMagnitude() > kReleasedInputSqr) {
        const Vec2 n = input.Normalized();
        if (_inputLost) {
            // After a release the direction turns smoothly towards the new input, and follows it
            // directly again only once it is within kRegainedAngle.
            _direction = MathUtils::SlerpDamp(_direction, Vec3{n, 0.0f}, dt, kRegainDamp);
            if (Angle2D(_direction, n) <= kRegainedAngle) _inputLost = false;
        } else {
            _direction = Vec3{n, 0.0f};
        }
    } else {
        // _direction keeps its last value, so the root grows straight on while the stick is
        // released.
        _inputLost = true;
    }

    float k = 1.0f;
    const Vec3 head = _headCollider->transform().Position();
    const auto hit = engine::Physics2D::Raycast({head.x, head.y}, {_direction.x, _direction.y}, _raycastDistRange->Max,
                                                static_cast<std::uint32_t>(_obstacleLayer));
    if (hit) {
        const float mapped = PelnorExtensions::Remap(hit->distance, *_raycastDistRange, *_speedCoeffRange);
        // The root softens the slowdown: a mapped value of 0.25 still gives half speed. Values of
        // 0 or below stop growth and never reach the square root.
        k = mapped > 0.0f ? std::sqrt(mapped) : 0.0f;
    }

    const bool stalled = hit && k <= 0.0f;
    // Only the change into a stall bumps; staying pressed against the obstacle does not repeat it.
    if (stalled && !_stalled) Bump();
    _stalled = stalled;

    const float speed = _params->Speed();
    DebugWatcher::SetFloat("Speed", speed);
    // A stalled root skips growth but still spends water below, so standing at a rock costs water.
    if (k > 0.0f) Grow(Vec2{_direction.x, _direction.y} * (k * speed * dt));

    engine::Transform& aim = _aimPoint->transform();
    aim.SetLocalPosition(LocalEndPosition());
    aim.SetRotation(engine::Quat::AroundZ(std::atan2(_direction.y, _direction.x) * engine::kRadToDeg));

    // Depth grows along negative y and keeps its maximum, so turning upwards does not reduce it.
    _depth = std::max(_depth, -LocalEndPosition().y);
    SpendWater();

    if (Length() >= _lastKeyPointLength + _keyPointsDeltaDistance) {
        const Vec3 end = LocalEndPosition();
        _keyPointsOfRoot.push_back(Vec3{end.x, end.y, Length()});
        // The threshold moves by the fixed spacing, not to the actual length, so overshoot does
        // not add up: with a spacing of 1, a point recorded at 1.3 leaves the next one due at 2.
        _lastKeyPointLength += _keyPointsDeltaDistance;
    }
}

void GrowRoot::SpendWater() {
    if (!IsSpendingWater) return;
    const float loss = _params->WaterLoss();
    DebugWatcher::SetFloat("Water Loss", loss);
    const float factor = _isPoisoned ? _config.PoisonedLosingCoeff : 1.0f;
    const bool hadWater = _water > 0;
    SetWater(_water - loss * factor * engine::Time::DeltaTime());
    // The reason is recorded only on the step that crosses zero, with poison taking precedence
    // over a stall. If water returns and runs out again, the later crossing replaces it.
    if (hadWater && _water <= 0)
        _dryReason = _isPoisoned ? RunEnd::Poisoned : _stalled ? RunEnd::StuckOnRock : RunEnd::OutOfWater;
    DebugWatcher::SetFloat("Current Water", _water);
}

void GrowRoot::OnWaterFound(float water) {
    AddWater(water);
    // This makes the square root of the number of roots, rounded up, in branches: 4 roots give 2,
    // and 5 give 3.
    for (int i = 0; std::sqrt(_params->NumberOfRoots()) > static_cast<float>(i); ++i) Branch();
}

void GrowRoot::AddWater(float water) {
    TookWater.Invoke();
    ReserveForWater(water);
    // Water pours in over time: 20 at 10 per second takes 2 seconds. Each step adds to the current
    // amount, so overlapping pours and ongoing losses combine, and the first step can wake a dry
    // root.
    PelnorExtensions::DoForSeconds(*this, water / _config.WaterAddingPerSecond, [this] {
        SetWater(_water + engine::Time::DeltaTime() * _config.WaterAddingPerSecond);
    });
}

void GrowRoot::TakePoison(Poison& poison) {
    AudioManager::Play("acid");
    VibrationManager::Haptic(engine::HapticType::Warning);
    poison.Consume();
    // While set, SpendWater applies the poisoned loss factor and names poison as the reason if the
    // water runs out.
    _isPoisoned = true;
    Material()->SetInt(Property().isPoisoned, 1);
    // Each poisoning clears at its own time: a second one does not extend the first.
    PelnorExtensions::DoAfterSeconds(*this, _config.PoisonActingTime, [this] {
        _isPoisoned = false;
        Material()->SetInt(Property().isPoisoned, 0);
    });
}

void GrowRoot::Branch() {
    if (!_subrootsEnabled) return;
    engine::GameObject* o =
        scene().Instantiate(*_subrootTemplate.prototype, &_subrootContainer->transform(),
                            WorldEndPosition() + Vec3{0, 0, kBranchDepthOffset}, engine::Quat::Identity());
    SubRoot* sub = o->GetComponent<SubRoot>();
    // The count rises and the handler is attached before the side root starts, so even an
    // immediate finish is balanced.
    _childGrowingsCount += 1;
    KeepUntilDestroyed(sub->FinishedGrowing.Add([this] { _childGrowingsCount -= 1; }));

    const float side = static_cast<float>(Random::sign());
    const float angle = side * _config.BranchDirectionAngle->Rand();
    const Vec3 dir = engine::Quat::AroundZ(angle) * _aimPoint->transform().Right();
    const float len = _params->LengthOfRoots() * _config.BranchLengthCoef->Rand();

    sub->PrimeDirection = dir;
    sub->Speed = _params->Speed() * _config.SubrootSpeed;
    sub->MaxLength = len;
    sub->SubrootTemplate = _subrootTemplate;
    // The exponent is close to a cube root, so width lags behind length: length 8 with a factor of
    // 0.1 gives about 0.2, only twice the width of length 1.
    sub->Width = std::pow(len, kWidthExponent) * _config.LengthToWidth;
    sub->Config = _subrootConfig;
    KeepUntilDestroyed(sub->WaterFound.Add<&GrowRoot::OnWaterFound>(this));
    // Growth starts last, once the direction, limits and water handler are all in place.
    sub->StartGrowing();
}

engine::Task GrowRoot::Growing() {
    for (;;) {
        if (!_isActive) break;
        if (_water > 0) {
            UpdateRoot();
            co_await engine::WaitNextFrame{};
            continue;
        }
        // Dry: growing side roots may still find water; otherwise give up after the minimum wait.
        const double dryFrom = engine::Time::GameTime();
        // Both conditions must hold to give up: with a minimum wait of 2 seconds and a side root
        // growing for 5, the wait lasts the full 5 unless water arrives first.
        co_await engine::WaitUntil{[this, dryFrom] {
            return _water > 0 ||
                   (_childGrowingsCount <= 0 && engine::Time::GameTime() - dryFrom > _config.MinWaitTimeForFillingUp);
        }};
        if (!_isActive || _water <= 0) break;
    }
    // The other tasks stop before the ending, so no scheduled branch or step sound comes in during
    // it.
    StopGrowingTasks();
    co_await EndSequence();
}

void GrowRoot::StopGrowingTasks() {
    StopTask(_branching);
    StopTask(_stepSounds);
    _branching = _stepSounds = {};
}

engine::Task GrowRoot::EndSequence() {
    _joystick->object().SetActive(false);
    UpdateLowWater();  // growth is over: no more warning
    if (_finishRiched) {
        co_await engine::WaitSeconds{_config.TimeBeforeShake};
        if (engine::Camera* camera = engine::Camera::Main())
            engine::Tweens::ShakePosition(camera->transform(), _config.ShakeDuration, _config.ShakeStrength,
                                          kShakeVibrato, kShakeRandomness, true);
        VibrationManager::Haptic(engine::HapticType::HeavyImpact);
        // The walk back moves the camera too, so the shake gets its full time first.
        co_await engine::WaitSeconds{_config.ShakeDuration};
        co_await FillingUp();
        LevelCompleted.Invoke();
    } else {
        co_await FillingUp();
        RanOutOfWater.Invoke();
    }
}

engine::Task GrowRoot::FillingUp() {
    engine::AudioSource* source = AudioManager::GetSource("growing");
    const float count = static_cast<float>(_keyPointsOfRoot.size());
    // A long root is walked faster, so that the walk never takes longer than MaxFillingUpTime.
    float speed = _config.FillingUpSpeed;
    // For 100 key points spaced 0.5 apart, a speed of 10 would need 5 seconds; a limit of 2 raises
    // the speed to 25. A limit of 0 leaves the speed alone.
    if (_config.MaxFillingUpTime > 0.0f)
        speed = std::max(speed, _keyPointsDeltaDistance * count / _config.MaxFillingUpTime);
    // This duration only times the rise in pitch; its minimum does not slow the walk.
    const float duration = std::max(_keyPointsDeltaDistance * count / speed, _config.MinGrowingSoundPitchingDuration);
    if (source) {
        source->SetPitch(_config.GrowingSoundPitchCoeff);
        if (AudioManager::IsSoundEnabled) {
            source->Play();
            engine::Tweens::FloatTo(
                source->object(), [source] { return source->Pitch(); }, [source](float p) { source->SetPitch(p); },
                _config.GrowingSoundPitchCoeff * _config.MaxGrowingSoundPitch, duration);
        }
    }

    CameraFollow* camera = CameraFollow::main();
    // Following is switched off so that it does not compete with the positions set during the
    // walk.
    if (camera) camera->IsFollowing = false;
    const int property = _finishRiched ? Property().waterLength : Property().fillLength;
    // From key point i towards i − 1, t of the way; a fast walk passes several key points a frame.
    std::size_t i = _keyPointsOfRoot.size() - 1;
    float t = 0.0f;
    // With a single key point there is no segment to walk, and the loop is skipped.
    while (i >= 1) {
        t += engine::Time::DeltaTime() * speed / _keyPointsDeltaDistance;
        // Progress beyond a segment carries over: at i = 5, t = 2.5 becomes i = 3, t = 0.5.
        while (t > 1.0f && i > 1) {
            t -= 1.0f;
            --i;
        }
        // On the last segment t may still exceed 1; clamping makes the walk end exactly on the
        // first key point.
        t = engine::Clamp01(t);
        const Vec3 a = _keyPointsOfRoot[i];
        const Vec3 b = _keyPointsOfRoot[i - 1];
        if (camera) camera->MoveToPosition(Vec3{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, 0.0f});
        // The value is the length measured back from the tip: on a line of 30, a position at
        // length 20 writes 10, and the first key point writes the full 30.
        Material()->SetFloat(property, Length() - (a.z + (b.z - a.z) * t));
        co_await engine::WaitEndOfFrame{};
        if (t < 1.0f) continue;
        if (i == 1) break;
        --i;
        t = 0.0f;
    }
    if (source) source->Stop();
}

engine::Task GrowRoot::Branching() {
    float spawn = 0.0f;
    co_await engine::WaitUntil{[this] { return _isActive && _water > 0; }};
    for (;;) {
        // Targets build on the previous target, not on the current length, so a late branch does
        // not shift the schedule. With 4 roots and a coefficient of 1, they fall at 2.5, 5 and
        // 7.5.
        spawn += kBranchingLengthPerRoot / _params->NumberOfRoots() * _config.BranchingDistanceCoef->Rand();
        co_await engine::WaitUntil{[this, spawn] { return Length() >= spawn; }};
        // The length may be reached just as the water runs out; the branch is then held until
        // there is water again.
        co_await engine::WaitUntil{[this] { return _isActive && _water > 0; }};
        // Each wait lasts at least until the next frame: a spacing that is due at once (0 or below, or
        // shorter than one frame's growth) branches at most once per frame, never in a spin.
        Branch();
    }
}

engine::Task GrowRoot::StepSounds() {
    for (;;) {
        // Unlike the branch schedule, this counts from the current length, so a large growth step
        // leaves no backlog of sounds.
        const float target = Length() + _config.StepSoundPlayingDeltaLength;
        co_await engine::WaitUntil{[this, target] { return Length() >= target; }};
        AudioManager::PlayRand("step", 1.0f);  // at most one a frame, whatever the spacing
    }
}

}  // namespace rw
