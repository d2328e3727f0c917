/*
 * Caches whether each object is active in its hierarchy and tells the scene to create or disable
 * components when that may have changed. SetActive and OnParentChanged refresh the whole subtree
 * first, so hooks see current flags. Prototype scenes and objects queued for destruction still
 * update flags but trigger no hooks.
 */
#include "engine/core/GameObject.hpp"

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Scene.hpp"
#include "engine/diagnostics/Assert.hpp"

namespace engine {

GameObject::GameObject(Scene& scene, std::string name)
    : _scene(&scene), _name(std::move(name)), _transform(*this), _life(std::make_shared<LifeToken>()) {}

GameObject::~GameObject() { _life->alive = false; }

void GameObject::RefreshActiveInHierarchy() {
    const Transform* parent = _transform.Parent();
    // Reads the parent's cached flag, so a parent must be refreshed before its children.
    _activeInHierarchy = _activeSelf && (!parent || parent->object()._activeInHierarchy);
    for (Transform* child : _transform.Children()) child->object().RefreshActiveInHierarchy();
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    // Under an inactive parent the hierarchy flag stays false whatever _activeSelf becomes, and
    // then no hooks are due.
    const bool wasActive = _activeInHierarchy;
    _activeSelf = active;
    RefreshActiveInHierarchy();
    if (wasActive != _activeInHierarchy) PropagateActivation(_activeInHierarchy);
}

void GameObject::PropagateActivation(bool becameActive) {
    if (_scene->IsPrototypes() || _destroyQueued) return;
    if (becameActive)
        _scene->RunCreateHooks(*this);
    else
        _scene->DisableTree(*this, true);
}

void GameObject::OnParentChanged() {
    RefreshActiveInHierarchy();
    // Moving under an inactive parent (or out of one) changes what is active.
    if (_scene->IsPrototypes() || _destroyQueued || !_life->alive) return;
    // Unlike SetActive, this does not compare with the old flag, so both scene calls must accept a
    // tree already in that state.
    if (ActiveInHierarchy())
        _scene->RunCreateHooks(*this);
    else
        _scene->DisableTree(*this, true);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component* c = component.get();
    RW_ASSERT(c && !c->_owner, "a component was added twice");
    c->_owner = this;
    if (const auto* info = ComponentRegistry::Instance().Find(*c)) c->_typeName = info->name;
    _components.push_back(std::move(component));
    // Comes last, so the scene receives a component with its owner set and its place in the
    // object's list.
    _scene->Register(c);
}

}  // namespace engine
