/*
 * Checks lifecycle steps against one table and hands enabling and timed tasks on to the scene.
 * CanStep and Step search the same rows, so a new transition needs only a row in kSteps. Accessors
 * and task calls go through the owner, which is null until GameObject::Attach sets it, so none of
 * them may run in a constructor.
 */
#include "engine/core/Component.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/diagnostics/Assert.hpp"

namespace engine {

namespace {
using State = Component::State;
using Hook = Component::Hook;

struct LifecycleStep {
    State from;
    Hook hook;
    State to;
};

// Every step a component may take, but Destroy, which is allowed from any state but Destroyed.
constexpr LifecycleStep kSteps[] = {
    {State::Created, Hook::Create, State::Awake},     {State::Awake, Hook::Enable, State::Enabled},
    {State::Enabled, Hook::Start, State::Started},    {State::Enabled, Hook::Disable, State::Awake},
    {State::Started, Hook::Disable, State::Disabled}, {State::Disabled, Hook::Enable, State::Started},
};

const LifecycleStep* FindStep(State from, Hook hook) {
    for (const LifecycleStep& step : kSteps)
        if (step.from == from && step.hook == hook) return &step;
    return nullptr;
}
}  // namespace

Component::Component() : _life(std::make_shared<LifeToken>()) {}

// Others may still hold the shared token after this object is gone; the cleared flag is how they
// find out.
Component::~Component() { _life->alive = false; }

Transform& Component::transform() const { return _owner->transform(); }

Scene& Component::scene() const { return _owner->scene(); }

bool Component::CanStep(Hook hook) const {
    if (hook == Hook::Destroy) return _state != State::Destroyed;
    return FindStep(_state, hook) != nullptr;
}

void Component::Step(Hook hook) {
    // FindStep returns null for a pair outside the table, such as Start from Disabled, and the
    // next line dereferences its result.
    RW_ASSERT(CanStep(hook), "a component lifecycle hook out of order");
    _state = hook == Hook::Destroy ? State::Destroyed : FindStep(_state, hook)->to;
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    // Stored before the scene is called, so code run from there already reads the new value.
    _enabled = enabled;
    if (_destroyQueued) return;  // it goes at the end of the frame, disabled then
    if (enabled)
        scene().Enable(this);
    else
        scene().Disable(this);
}

TaskHandle Component::StartTask(Task task) { return scene().Tasks().Start(this, _life, std::move(task)); }

void Component::StopTask(TaskHandle handle) { scene().Tasks().Stop(handle); }

void Component::StopAllTasks() { scene().Tasks().StopAll(this); }

}  // namespace engine
