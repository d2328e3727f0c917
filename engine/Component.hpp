// Behaviour attached to a scene object. The scene calls the hooks below; each is documented with
// when it runs. All of them run on the main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/Ref.hpp"
#include "engine/Subscription.hpp"
#include "engine/Task.hpp"

namespace engine {

class GameObject;
class Transform;
class Scene;

class Component {
public:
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
    virtual void OnUpdate() {}
    /// Every fixed physics step (Time::FixedDeltaTime apart in game time), before the frame updates.
    virtual void OnPhysicsStep() {}
    /// Every frame after all per-frame updates and timed tasks.
    virtual void OnLateUpdate() {}
    /// Once, when the component or its object is destroyed (also when the scene unloads).
    virtual void OnDestroy() {}

private:
    friend class GameObject;
    friend class Scene;

    /// OnDisable, then the subscriptions kept while enabled go.
    void RunDisable() {
        _enabledCalled = false;
        OnDisable();
        _whileEnabled.Clear();
    }
    /// OnDestroy, then every kept subscription goes.
    void RunDestroy() {
        OnDestroy();
        _whileEnabled.Clear();
        _untilDestroyed.Clear();
    }

    GameObject* _owner = nullptr;
    std::string _typeName;
    std::shared_ptr<LifeToken> _life;
    Subscriptions _whileEnabled;
    Subscriptions _untilDestroyed;
    std::uint64_t _sceneOrder = 0;
    bool _enabled = true;
    bool _created = false;
    bool _enabledCalled = false;  // OnEnable ran and OnDisable has not yet
    bool _started = false;
    bool _destroyQueued = false;
};

}  // namespace engine
