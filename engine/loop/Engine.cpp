/*
 * Takes one scene at a time from build through its frames to unload. Start and each reload go
 * through Build, and Frame uses the scene it leaves behind, so Start has to come before the first
 * Frame. Game time collects in an accumulator that is spent in fixed physics steps, while a reload
 * request waits until the frame's updates are over.
 */
#include "engine/loop/Engine.hpp"

#include "engine/audio/AudioService.hpp"
#include "engine/core/MainThreadQueue.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Tween.hpp"
#include "engine/physics/ColliderSync.hpp"
#include "engine/storage/Preferences.hpp"

namespace engine {

Engine::Engine(SceneBuilder builder) : _builder(std::move(builder)) { _current = this; }

Engine::~Engine() {
    if (_scene) {
        SceneUnloading.Invoke();
        _scene->Unload();
        Scene::SetActive(nullptr);
        Preferences::SaveChanges();
    }
    if (_current == this) _current = nullptr;
}

void Engine::Build() {
    _scene = std::make_unique<Scene>();
    // Made active before the builder runs, so code called during the build already finds this
    // scene through Scene::Active().
    Scene::SetActive(_scene.get());
    _scene->BeginBatch();
    _builder(*_scene);
    _scene->EndBatch();
    _scene->StartPending();
    SceneLoaded.Invoke();
}

void Engine::Start() {
    Build();
    Preferences::SaveChanges();
}

void Engine::Frame(float unscaledSeconds) {
    Time::BeginFrame(unscaledSeconds);
    MainThreadQueue::Drain();
    AudioService::Backend().Update(Time::UnscaledDeltaTime());
    Scene& scene = *_scene;
    scene.StartPending();

    _physicsAccumulator += Time::DeltaTime();
    const double step = Time::FixedDeltaTime();
    int steps = 0;
    // With a step of 0.02 s, a 0.05 s frame runs two steps and carries 0.01 s over. The 1e-7 lets
    // a sum that rounding left just short count as a full step.
    while (_physicsAccumulator + 1e-7 >= step && steps < _maxPhysicsSteps) {
        SyncColliders(scene);
        scene.PhysicsStep();
        _physicsAccumulator -= step;
        ++steps;
    }
    // If the cap was reached with more than a step still owed, the backlog is dropped, so later
    // frames do not try to catch up.
    if (steps == _maxPhysicsSteps && _physicsAccumulator > step) _physicsAccumulator = 0.0;

    scene.Update();
    scene.Tasks().RunFramePhase();
    scene.Tweens().Update(Time::DeltaTime(), Time::UnscaledDeltaTime());
    scene.LateUpdate();
    scene.Tasks().RunEndOfFramePhase();
    scene.ProcessDestroyQueue();

    if (_reloadRequested) {
        // Cleared before the rebuild, so a request raised while the new scene is being built is
        // kept for the next frame.
        _reloadRequested = false;
        SceneUnloading.Invoke();
        Scene::SetActive(nullptr);
        _scene->Unload();
        _scene.reset();
        _physicsAccumulator = 0.0;
        ++_reloads;
        Build();
    }
    // Whatever this frame changed in the preferences reaches storage now, in one write.
    Preferences::SaveChanges();
}

}  // namespace engine
