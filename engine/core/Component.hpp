// Behaviour attached to a scene object. The scene calls the hooks below; each is documented with
// when it runs. All of them run on the main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Ref.hpp"
#include "engine/core/Subscription.hpp"
#include "engine/core/Task.hpp"

namespace engine {

class GameObject;
class Transform;
class Scene;

class Component {
public:
    /// Where a component is in its life; the hook named with each step is what moves it there.
    /// The allowed steps are listed once, in Component.cpp (kSteps):
    ///   Created  -> Awake      OnCreate, once
    ///   Awake    -> Enabled    OnEnable
    ///   Enabled  -> Started    OnStart, once, before its first frame update
    ///   Enabled  -> Awake      OnDisable before it ever started
    ///   Started  -> Disabled   OnDisable
    ///   Disabled -> Started    OnEnable (OnStart does not run again)
    ///   any      -> Destroyed  OnDestroy (only when OnCreate ran), once
    /// Frame hooks run in the Started state only. A queued Destroy is a request on top of the state:
    /// from then on the component gets no hook until the end of the frame destroys it.
    enum class State : std::uint8_t { Created, Awake, Enabled, Started, Disabled, Destroyed };
    /// The hooks that move a component from one state to the next.
    enum class Hook : std::uint8_t { Create, Enable, Start, Disable, Destroy };

    Component();
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject& object() const { return *_owner; }
    Transform& transform() const;
    Scene& scene() const;

    /// Own enabled flag; a disabled component gets no frame hooks (its tasks keep running).
    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    /// Enabled and its object active in the hierarchy.
    bool IsActiveAndEnabled() const;
    /// Registered type name ("GrowRoot"), empty for unregistered types.
    const std::string& TypeName() const { return _typeName; }

    /// Starts a timed task owned by this component. Its first step has already run.
    TaskHandle StartTask(Task task);
    void StopTask(TaskHandle handle);
    /// Stops every timed task of this component.
    void StopAllTasks();

    template <class T>
    T* GetComponent() const;

    /// Keeps an event subscription until this component is next disabled (for handlers added in
    /// OnEnable or while enabled).
    void KeepWhileEnabled(Subscription subscription) { _whileEnabled.Add(std::move(subscription)); }
    /// Keeps an event subscription until this component is destroyed.
    void KeepUntilDestroyed(Subscription subscription) { _untilDestroyed.Add(std::move(subscription)); }

    const std::shared_ptr<LifeToken>& Life() const { return _life; }
    /// Place in the scene's order: a component added to its object earlier has a smaller number.
    std::uint64_t SceneOrder() const { return _sceneOrder; }
    bool IsDestroyed() const { return !_life->alive; }
    State LifecycleState() const { return _state; }

protected:
    /// Once, when the object is first active in the scene, after every setting was applied.
    /// Components of one scene load or one instanced template are all created before any is enabled.
    virtual void OnCreate() {}
    /// Each time the component becomes enabled and active (after OnCreate the first time).
    virtual void OnEnable() {}
    /// Each time it stops being enabled and active, and before OnDestroy.
    virtual void OnDisable() {}
    /// Once, before its first frame update; for a scene load after every component was created.
    virtual void OnStart() {}
    /// Every frame, after the physics steps of the frame.
    virtual void OnUpdate() { _frameHooks &= ~kUpdateHook; }
    /// Every fixed physics step (Time::FixedDeltaTime apart in game time), before the frame updates.
    virtual void OnPhysicsStep() { _frameHooks &= ~kPhysicsHook; }
    /// Every frame after all per-frame updates and timed tasks.
    virtual void OnLateUpdate() { _frameHooks &= ~kLateUpdateHook; }
    // (The three frame hooks above are only called on components that override them: the scene
    // keeps one list per hook, and the base versions take their component off that list.)
    /// Once, when the component or its object is destroyed (also when the scene unloads).
    virtual void OnDestroy() {}

private:
    friend class GameObject;
    friend class Scene;

    static constexpr std::uint8_t kUpdateHook = 1, kPhysicsHook = 2, kLateUpdateHook = 4;

    /// Takes one step of the lifecycle; a step the table does not allow is a programmer's mistake.
    void Step(Hook hook);
    /// Whether `hook` may run in the current state.
    bool CanStep(Hook hook) const;
    bool IsCreated() const { return _state != State::Created && _state != State::Destroyed; }
    /// OnEnable ran and OnDisable has not yet.
    bool IsEnabledState() const { return _state == State::Enabled || _state == State::Started; }
    bool HasFrameHook(std::uint8_t hook) const { return (_frameHooks & hook) != 0; }

    GameObject* _owner = nullptr;
    std::string _typeName;
    std::shared_ptr<LifeToken> _life;
    Subscriptions _whileEnabled;
    Subscriptions _untilDestroyed;
    std::uint64_t _sceneOrder = 0;  // registration order in its scene: the order of every phase
    std::size_t _liveIndex = 0;     // its slot in the scene's list of live components
    State _state = State::Created;
    std::uint8_t _frameHooks = kUpdateHook | kPhysicsHook | kLateUpdateHook;  // hooks it may override
    bool _enabled = true;
    bool _destroyQueued = false;
};

}  // namespace engine
