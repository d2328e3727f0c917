// The tweening library: short animations of transforms and values on a target object, advanced by
// the scene once per frame (scaled time unless told otherwise). A tween created in a frame starts
// moving in the next frame. Tweens die with their target object and can be killed per object.
//
//   Tweens::ScaleTo(button.transform(), {1, 1, 1}, 0.5f).SetEase(Ease::OutBack);
//   Tweens::MoveBy(menu.transform(), {0, 600, 0}, 0.5f);   // relative: several moves add up
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Ease.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"

namespace engine {

class GameObject;
class Transform;
class TweenManager;

enum class LoopType { Restart, Yoyo };

/// Chainable settings of one tween; stale (and harmless) once the tween ended or was killed.
class TweenHandle {
public:
    TweenHandle() = default;
    TweenHandle(TweenManager* manager, std::uint64_t id) : _manager(manager), _id(id) {}

    TweenHandle& SetEase(Ease ease);
    /// Waits this many seconds before starting; start values are taken when the delay is over.
    TweenHandle& SetDelay(float seconds);
    /// `loops` cycles in all, -1 for endless.
    TweenHandle& SetLoops(int loops, LoopType type = LoopType::Restart);
    TweenHandle& OnComplete(std::function<void()> callback);
    /// Runs on real time, unaffected by the time scale.
    TweenHandle& SetUnscaled(bool unscaled = true);
    void Kill();
    bool IsActive() const;

private:
    TweenManager* _manager = nullptr;
    std::uint64_t _id = 0;
};

class TweenManager {
public:
    enum class Kind { LocalScale, LocalMoveBy, WorldY, Shake, Float };

    /// Room for this many tweens at once before the list grows (a scene runs a few dozen at most).
    static constexpr std::size_t kReservedTweens = 64;
    TweenManager() { _tweens.reserve(kReservedTweens); }

    struct Tween {
        std::uint64_t id = 0;
        Ref<GameObject> target;
        Kind kind = Kind::Float;
        float duration = 0.0f;
        float delay = 0.0f;
        float elapsed = 0.0f;
        float lastEased = 0.0f;
        bool started = false;
        bool unscaled = false;
        bool dead = false;
        Ease ease = kDefaultEase;
        int loops = 1;
        int cycle = 0;
        LoopType loopType = LoopType::Restart;
        std::uint64_t createdFrame = 0;
        Vec3 from{};
        Vec3 to{};
        // shake
        float strength = 0.0f;
        int vibrato = 10;
        float randomness = 90.0f;
        bool fadeOut = true;
        Vec3 lastOffset{};
        Vec3 segmentFrom{};
        Vec3 segmentTo{};
        int segment = -1;
        std::function<float()> get;
        std::function<void(float)> set;
        std::function<void()> onComplete;
    };

    TweenHandle Add(Tween tween);
    Tween* Find(std::uint64_t id);
    /// Kills every tween on `target` without completing it.
    void Kill(const GameObject& target);
    void Kill(std::uint64_t id);
    void Clear();
    int Count() const;
    /// Tweens added so far.
    std::uint64_t Added() const { return _nextId; }
    /// Advances every tween by the frame's scaled or real step.
    void Update(float scaledDelta, float unscaledDelta);

private:
    void Start(Tween& t);
    void Apply(Tween& t, float eased, float cycleT);
    void Compact();

    std::vector<Tween> _tweens;
    std::uint64_t _nextId = 0;
    int _updating = 0;
};

/// Factories of the tweens the game uses, on the target's scene.
namespace Tweens {
TweenHandle ScaleTo(Transform& target, Vec3 to, float duration);
/// Relative, blendable local move: adds `delta` over the duration to whatever position it has.
TweenHandle MoveBy(Transform& target, Vec3 delta, float duration);
/// Moves the world vertical position to `y`.
TweenHandle MoveWorldY(Transform& target, float y, float duration);
/// Shakes the position around where it is (relative offsets, back to zero at the end).
TweenHandle ShakePosition(Transform& target, float duration, float strength, int vibrato = 10, float randomness = 90.0f,
                          bool fadeOut = true);
/// Any float (an alpha, an audio pitch): from get() at start to `to`, written through set().
TweenHandle FloatTo(GameObject& target, std::function<float()> get, std::function<void(float)> set, float to,
                    float duration);
void Kill(GameObject& target);
}  // namespace Tweens

}  // namespace engine
