/*
 * Animates transforms and floats by stepping a list of tweens in Update. A factory fills in a
 * Tween and adds it to the manager of the target's scene; the returned handle finds it again by
 * id. Update counts down the delay, lets Start capture the beginning value, carries elapsed time
 * through the cycles, eases it and hands the result to Apply. Finished and killed tweens are
 * marked dead and erased by Compact when no update is running, so completion callbacks can add or
 * kill tweens during the walk.
 */
#include "engine/core/Tween.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/core/RandomSource.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Time.hpp"

namespace engine {

// The setters look the tween up by id each time because the list may move its elements. Once the
// tween is gone they change nothing and still return the handle, so a chain goes on.
TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (auto* t = _manager ? _manager->Find(_id) : nullptr) t->ease = ease;
    return *this;
}
TweenHandle& TweenHandle::SetDelay(float seconds) {
    if (auto* t = _manager ? _manager->Find(_id) : nullptr) t->delay = seconds;
    return *this;
}
TweenHandle& TweenHandle::SetLoops(int loops, LoopType type) {
    if (auto* t = _manager ? _manager->Find(_id) : nullptr) {
        // Zero is taken as one cycle; a negative count never meets the finish test in Update.
        t->loops = loops == 0 ? 1 : loops;
        t->loopType = type;
    }
    return *this;
}
TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
    if (auto* t = _manager ? _manager->Find(_id) : nullptr) t->onComplete = std::move(callback);
    return *this;
}
TweenHandle& TweenHandle::SetUnscaled(bool unscaled) {
    if (auto* t = _manager ? _manager->Find(_id) : nullptr) t->unscaled = unscaled;
    return *this;
}
void TweenHandle::Kill() {
    if (_manager) _manager->Kill(_id);
}
bool TweenHandle::IsActive() const { return _manager && _manager->Find(_id) != nullptr; }

TweenHandle TweenManager::Add(Tween tween) {
    tween.id = ++_nextId;
    tween.createdFrame = Time::FrameCount();
    _tweens.push_back(std::move(tween));
    return TweenHandle(this, _nextId);
}

// The pointer is good only until the list next grows or is compacted. Dead tweens are skipped, so
// a tween already reads as inactive inside its own completion callback.
TweenManager::Tween* TweenManager::Find(std::uint64_t id) {
    for (auto& t : _tweens)
        if (t.id == id && !t.dead) return &t;
    return nullptr;
}

void TweenManager::Kill(const GameObject& target) {
    for (auto& t : _tweens)
        if (t.target.Raw() == &target) t.dead = true;
    Compact();
}

void TweenManager::Kill(std::uint64_t id) {
    if (auto* t = Find(id)) t->dead = true;
    Compact();
}

void TweenManager::Clear() { _tweens.clear(); }

int TweenManager::Count() const {
    int n = 0;
    for (const auto& t : _tweens) n += t.dead ? 0 : 1;
    return n;
}

// Runs at the first step after the delay, so changes made to the target until then count. Update
// has checked beforehand that the target exists. The relative kinds need no start value.
void TweenManager::Start(Tween& t) {
    t.started = true;
    GameObject* o = t.target.Get();
    switch (t.kind) {
        case Kind::LocalScale: t.from = o->transform().LocalScale(); break;
        case Kind::WorldY: t.from = o->transform().Position(); break;
        case Kind::Float: t.from.x = t.get ? t.get() : 0.0f; break;
        default: break;
    }
}

void TweenManager::Apply(Tween& t, float eased, float cycleT) {
    Transform& tr = t.target.Get()->transform();
    switch (t.kind) {
        case Kind::LocalScale: tr.SetLocalScale(t.from + (t.to - t.from) * eased); break;
        case Kind::LocalMoveBy:
            // Adds just the share gained since the last step: with a delta of 600, going from 0.25
            // to 0.5 adds 150. Several moves on one object therefore add up instead of overwriting
            // each other.
            tr.SetLocalPosition(tr.LocalPosition() + t.to * (eased - t.lastEased));
            t.lastEased = eased;
            break;
        case Kind::WorldY: {
            // Read afresh at each step, so x and z keep what others have done to them.
            Vec3 p = tr.Position();
            p.y = t.from.y + (t.to.y - t.from.y) * eased;
            tr.SetPosition(p);
            break;
        }
        case Kind::Float:
            if (t.set) t.set(t.from.x + (t.to.x - t.from.x) * eased);
            break;
        case Kind::Shake: {
            // Random points `vibrato` times per second, joined linearly; the last one is rest.
            const int segments = std::max(1, static_cast<int>(std::lround(static_cast<float>(t.vibrato) * t.duration)));
            // A vibrato of 10 over 0.5 s makes 5 segments; at cycleT 0.5 the position is 2.5,
            // halfway through segment 2. A shake short enough for one segment goes from rest to
            // rest and does not move.
            const float pos = std::clamp(cycleT, 0.0f, 1.0f) * static_cast<float>(segments);
            // At cycleT 1 the position equals the number of segments, so the index is held at the
            // last one.
            const int segment = std::min(segments - 1, static_cast<int>(pos));
            // A long frame can pass over several segments; each is still generated, since its end
            // is the start of the next.
            while (t.segment < segment) {
                ++t.segment;
                t.segmentFrom = t.segmentTo;
                if (t.segment == segments - 1) {
                    t.segmentTo = {};
                } else {
                    // With 5 segments the first point reaches 0.8 of the strength and the second
                    // 0.6.
                    const float fade =
                        t.fadeOut ? 1.0f - static_cast<float>(t.segment + 1) / static_cast<float>(segments) : 1.0f;
                    // The angle is relative to the previous point: even segments turn from its
                    // direction, odd ones from the opposite direction. The first starts at zero,
                    // where atan2 gives 0, the +x axis.
                    const float angle = RandomSource::Range(-t.randomness, t.randomness) * kDegToRad +
                                        (t.segment % 2 == 0 ? 0.0f : kPi);
                    const float base = std::atan2(t.segmentFrom.y, t.segmentFrom.x);
                    const float a = base + angle;
                    t.segmentTo = Vec3{std::cos(a), std::sin(a), 0.0f} * (t.strength * fade);
                }
            }
            const float local = pos - static_cast<float>(segment);
            Vec3 offset = Vec3::Lerp(t.segmentFrom, t.segmentTo, std::clamp(local, 0.0f, 1.0f));
            if (cycleT >= 1.0f) offset = {};
            // Swaps the previous offset for the new one and leaves other movement intact; the zero
            // offset at the end takes out what remains.
            tr.SetLocalPosition(tr.LocalPosition() + (offset - t.lastOffset));
            t.lastOffset = offset;
            break;
        }
    }
}

void TweenManager::Update(float scaledDelta, float unscaledDelta) {
    ++_updating;
    const std::uint64_t frame = Time::FrameCount();
    // The size is read anew each time as callbacks may add tweens; those carry this frame's number
    // and are skipped.
    for (std::size_t i = 0; i < _tweens.size(); ++i) {
        if (_tweens[i].dead || _tweens[i].createdFrame == frame) continue;
        if (!_tweens[i].target) {
            _tweens[i].dead = true;
            continue;
        }
        Tween& t = _tweens[i];
        float dt = t.unscaled ? unscaledDelta : scaledDelta;
        if (t.delay > 0.0f) {
            t.delay -= dt;
            if (t.delay > 0.0f) continue;
            // The part of the step beyond the delay still counts: a delay of 0.1 and a step of
            // 0.25 leave 0.15 for the animation.
            dt = -t.delay;
            t.delay = 0.0f;
        }
        if (!t.started) Start(t);
        t.elapsed += dt;
        bool finished = false;
        // Goes to the end value on its first step, whatever the loop count, and keeps the division
        // by duration below from seeing zero.
        if (t.duration <= 0.0f) {
            t.elapsed = 0.0f;
            finished = true;
        } else {
            // With duration 0.5, elapsed 1.2 and 3 loops, two passes leave 0.2 in cycle 2. The
            // tolerance can make the difference slightly negative, hence the max.
            while (t.elapsed >= t.duration - 1e-6f) {
                if (t.loops >= 0 && t.cycle + 1 >= t.loops) {
                    finished = true;
                    break;
                }
                t.elapsed = std::max(0.0f, t.elapsed - t.duration);
                ++t.cycle;
                // A restarted move keeps lastEased, so a fall from 0.9 to 0.1 takes back 0.8 of
                // the delta and the cycle replays from its starting point.
                if (t.loopType == LoopType::Restart && t.kind != Kind::LocalMoveBy) t.lastEased = 0.0f;
            }
        }
        float cycleT = finished ? 1.0f : std::clamp(t.elapsed / t.duration, 0.0f, 1.0f);
        const bool backwards = t.loopType == LoopType::Yoyo && (t.cycle % 2 == 1);
        float eased = Evaluate(t.ease, backwards ? 1.0f - cycleT : cycleT);
        // Pins the exact end. A yoyo of 2 loops finishes in the backward cycle 1, thus at its
        // start value.
        if (finished) eased = backwards ? 0.0f : 1.0f;
        Apply(t, eased, cycleT);
        if (finished) {
            _tweens[i].dead = true;
            // Moved out before the call, because the callback may add tweens and so relocate the
            // list's elements while it is still running.
            auto callback = std::move(_tweens[i].onComplete);
            if (callback) callback();
        }
    }
    --_updating;
    Compact();
}

void TweenManager::Compact() {
    if (_updating > 0) return;
    std::erase_if(_tweens, [](const Tween& t) { return t.dead; });
}

namespace Tweens {
namespace {
TweenHandle AddOn(GameObject& o, TweenManager::Tween t) {
    t.target = &o;
    return o.scene().Tweens().Add(std::move(t));
}
}  // namespace

TweenHandle ScaleTo(Transform& target, Vec3 to, float duration) {
    TweenManager::Tween t;
    t.kind = TweenManager::Kind::LocalScale;
    t.to = to;
    t.duration = duration;
    return AddOn(target.object(), std::move(t));
}

TweenHandle MoveBy(Transform& target, Vec3 delta, float duration) {
    TweenManager::Tween t;
    t.kind = TweenManager::Kind::LocalMoveBy;
    t.to = delta;
    t.duration = duration;
    return AddOn(target.object(), std::move(t));
}

TweenHandle MoveWorldY(Transform& target, float y, float duration) {
    TweenManager::Tween t;
    t.kind = TweenManager::Kind::WorldY;
    // Apply reads only y from this vector.
    t.to = {0, y, 0};
    t.duration = duration;
    return AddOn(target.object(), std::move(t));
}

TweenHandle ShakePosition(Transform& target, float duration, float strength, int vibrato, float randomness,
                          bool fadeOut) {
    TweenManager::Tween t;
    t.kind = TweenManager::Kind::Shake;
    t.duration = duration;
    t.strength = strength;
    t.vibrato = vibrato;
    t.randomness = randomness;
    t.fadeOut = fadeOut;
    // The shake follows cycleT directly, so easing has no part in its motion.
    t.ease = Ease::Linear;
    return AddOn(target.object(), std::move(t));
}

TweenHandle FloatTo(GameObject& target, std::function<float()> get, std::function<void(float)> set, float to,
                    float duration) {
    TweenManager::Tween t;
    t.kind = TweenManager::Kind::Float;
    // Start calls this once the delay is over; an empty getter begins from 0, and an empty setter
    // is skipped.
    t.get = std::move(get);
    t.set = std::move(set);
    t.to = {to, 0, 0};
    t.duration = duration;
    return AddOn(target, std::move(t));
}

// Reaches only the manager of the scene the target is in at the time of the call.
void Kill(GameObject& target) { target.scene().Tweens().Kill(target); }
}  // namespace Tweens

}  // namespace engine
