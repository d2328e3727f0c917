/*
 * Ties a component to its owner's scene: it forwards transform, scene and task calls there, and
 * keeps the enable and disable hooks paired when the enabled flag changes.
 */
#include "engine/Component.hpp"

#include "engine/GameObject.hpp"
#include "engine/Scene.hpp"

namespace engine {

Component::Component() : _life(std::make_shared<LifeToken>()) {}

// The token is shared and can outlive the component, so its holders can still see that the
// component is gone.
Component::~Component() { _life->alive = false; }

Transform& Component::transform() const { return _owner->transform(); }

Scene& Component::scene() const { return _owner->scene(); }

bool Component::IsActiveAndEnabled() const { return _enabled && _owner && _owner->ActiveInHierarchy(); }

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    // Needs an owner, because scene() goes through it without a check.
    Scene& s = scene();
    // The flag is stored already, but no hook runs for prototypes, before creation or once
    // destruction is queued.
    if (s.IsPrototypes() || !_created || _destroyQueued) return;
    if (enabled && _owner->ActiveInHierarchy() && !_enabledCalled) {
        // Set before the hook, so an OnEnable that disables its own component still gets the
        // matching RunDisable.
        _enabledCalled = true;
        OnEnable();
    } else if (!enabled && _enabledCalled) {
        RunDisable();
    }
}

TaskHandle Component::StartTask(Task task) { return scene().Tasks().Start(this, std::move(task)); }

void Component::StopTask(TaskHandle handle) { scene().Tasks().Stop(handle); }

void Component::StopAllTasks() { scene().Tasks().StopAll(this); }

}  // namespace engine
