/*
 * Ties an object's active state to the component hooks of its scene. An object counts as active
 * only when it and all its ancestors have their own flag set. A change of that result is handed to
 * the scene, which creates and enables, or disables, the whole subtree.
 */
#include "engine/GameObject.hpp"

#include "engine/ComponentRegistry.hpp"
#include "engine/Scene.hpp"

namespace engine {

GameObject::GameObject(Scene& scene, std::string name)
    : _scene(&scene), _name(std::move(name)), _transform(*this), _life(std::make_shared<LifeToken>()) {}

GameObject::~GameObject() { _life->alive = false; }

bool GameObject::ActiveInHierarchy() const {
    for (const Transform* t = &_transform; t; t = t->Parent())
        if (!t->object()._activeSelf) return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    // Compared before and after: under an inactive parent the result is false both times, so no
    // hooks run.
    const bool wasActive = ActiveInHierarchy();
    _activeSelf = active;
    const bool isActive = ActiveInHierarchy();
    if (wasActive != isActive) PropagateActivation(isActive);
}

void GameObject::PropagateActivation(bool becameActive) {
    if (_scene->IsPrototypes() || _destroyQueued) return;
    if (becameActive)
        _scene->RunCreateHooks(*this);
    else
        _scene->DisableTree(*this, true);
}

void GameObject::OnParentChanged() {
    // Moving under an inactive parent (or out of one) changes what is active.
    if (_scene->IsPrototypes() || _destroyQueued || !_life->alive) return;
    if (ActiveInHierarchy())
        _scene->RunCreateHooks(*this);
    else
        _scene->DisableTree(*this, true);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->_owner = this;
    if (const auto* info = ComponentRegistry::Instance().Find(*c)) c->_typeName = info->name;
    _components.push_back(std::move(component));
    // Last, because Register may call OnCreate at once, and by then the owner and list entry must
    // be set.
    _scene->Register(c);
}

}  // namespace engine
