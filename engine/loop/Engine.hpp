// The engine loop: owns the running scene and drives one frame at a time, in this order:
//   1. the clock advances (Time::BeginFrame), work posted from other threads runs, the audio clock advances
//   2. components created since the last frame get OnStart
//   3. fixed physics steps due by game time (colliders follow their objects, then OnPhysicsStep)
//   4. OnUpdate of every component
//   5. timed tasks waiting for a frame, for seconds or for a predicate
//   6. tweens
//   7. OnLateUpdate of every component
//   8. timed tasks waiting for the end of the frame
//   9. destructions queued during the frame
//  10. a requested scene reload: the scene is unloaded (every component disabled, then destroyed)
//      and built again by the scene builder.
//  11. preferences changed during the frame are written (Preferences::SaveChanges).
// The window (or a headless runner) calls Frame and then draws.
#pragma once

#include <functional>
#include <memory>

#include "engine/core/Event.hpp"
#include "engine/core/Scene.hpp"

namespace engine {

class Engine {
public:
    /// Builds the objects of a fresh scene (called at start and at every reload).
    using SceneBuilder = std::function<void(Scene&)>;

    explicit Engine(SceneBuilder builder);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// Builds the first scene: all components created, then enabled, then started.
    void Start();
    /// Runs one frame of `unscaledSeconds` real time.
    void Frame(float unscaledSeconds);
    /// Reloads the active scene at the end of the current frame.
    void RequestReload() { _reloadRequested = true; }
    Scene& ActiveScene() { return *_scene; }
    int ReloadCount() const { return _reloads; }
    /// Most physics steps one frame may run, so a long frame cannot snowball.
    void SetMaxPhysicsStepsPerFrame(int steps) { _maxPhysicsSteps = steps; }

    /// Raised after every scene build (the first one and every reload).
    Event<> SceneLoaded;
    /// Raised just before a scene is unloaded (reload or shutdown).
    Event<> SceneUnloading;

    /// The engine that is running, or null.
    static Engine* Current() { return _current; }

private:
    void Build();

    SceneBuilder _builder;
    std::unique_ptr<Scene> _scene;
    double _physicsAccumulator = 0.0;
    int _maxPhysicsSteps = 8;
    int _reloads = 0;
    bool _reloadRequested = false;
    static inline Engine* _current = nullptr;
};

}  // namespace engine
