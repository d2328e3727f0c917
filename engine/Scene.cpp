/*
 * Owns the objects of a scene and drives their components through create, enable, start, per-frame
 * steps, disable and destroy. Components register into one list whose order is the order of the
 * frame calls, and StartPending must have started a component before it gets a step or update.
 * Flags on the component record which hooks have run. Destroy only queues; ProcessDestroyQueue
 * does the removal. When IsPrototypes() is true, objects are stored but their create, enable and
 * start hooks are not run.
 */
#include "engine/Scene.hpp"

#include <algorithm>

#include "engine/ComponentRegistry.hpp"
#include "engine/Tween.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/render/DrawLists.hpp"

namespace engine {

Scene::Scene(Kind kind)
    : _kind(kind),
      _tweens(std::make_unique<TweenManager>()),
      _physics(std::make_unique<PhysicsWorld>()),
      _drawLists(std::make_unique<DrawLists>()) {}

Scene::~Scene() { Unload(); }

GameObject* Scene::CreateObject(std::string name, Transform* parent) {
    auto owned = std::make_unique<GameObject>(*this, std::move(name));
    GameObject* o = owned.get();
    _objects.push_back(std::move(owned));
    if (parent) o->transform().SetParent(parent);
    return o;
}

// Numbers and lists the component, then, outside a batch and in an active object, creates and
// enables it at once. OnStart is left to StartPending.
void Scene::Register(Component* c) {
    c->_sceneOrder = ++_registered;
    _live.push_back(c);
    if (IsPrototypes() || _unloading) return;
    if (_batch > 0) return;  // EndBatch creates it with the rest of the batch
    if (!c->object().ActiveInHierarchy()) return;
    NotifyCreate(c);
    // Tested afresh, because OnCreate may have disabled the component, deactivated its object or
    // queued it for destruction.
    if (c->_enabled && c->object().ActiveInHierarchy() && !c->_enabledCalled && !c->_destroyQueued) {
        c->_enabledCalled = true;
        c->OnEnable();
    }
}

void Scene::NotifyCreate(Component* c) {
    if (c->_created) return;
    c->_created = true;
    c->OnCreate();
}

// Only collects, parents before children, and calls no hook, so an OnCreate that adds components
// or children cannot disturb this walk.
void Scene::CreateTree(GameObject& o, std::vector<Component*>& created) {
    if (!o.ActiveInHierarchy() || o._destroyQueued) return;
    for (const auto& c : o._components)
        if (!c->_created) created.push_back(c.get());
    for (Transform* child : o.transform().Children()) CreateTree(child->object(), created);
}

// Runs the missing OnCreate calls of the active subtree before EnableTree starts, so an OnEnable
// can rely on the other components collected here being created.
void Scene::RunCreateHooks(GameObject& root) {
    if (IsPrototypes() || _unloading) return;
    if (_batch > 0) return;
    std::vector<Component*> pending;
    CreateTree(root, pending);
    for (Component* c : pending)
        if (c->object().ActiveInHierarchy() && !c->_destroyQueued) NotifyCreate(c);
    EnableTree(root);
}

void Scene::EnableTree(GameObject& o) {
    if (!o.ActiveInHierarchy() || o._destroyQueued) return;
    // Index loops: an OnEnable may add components or children.
    for (std::size_t i = 0; i < o._components.size(); ++i) {
        Component* c = o._components[i].get();
        if (c->_created && c->_enabled && !c->_enabledCalled && !c->_destroyQueued && o.ActiveInHierarchy()) {
            c->_enabledCalled = true;
            c->OnEnable();
        }
    }
    const auto& children = o.transform().Children();
    for (std::size_t i = 0; i < children.size(); ++i) EnableTree(children[i]->object());
}

// Reaches the whole subtree whatever its active state. Tasks are stopped even for components that
// were never enabled.
void Scene::DisableTree(GameObject& o, bool stopTasks) {
    for (std::size_t i = 0; i < o._components.size(); ++i) {
        Component* c = o._components[i].get();
        if (c->_enabledCalled) {
            c->RunDisable();
        }
        if (stopTasks) _tasks.StopAll(c);
    }
    const auto& children = o.transform().Children();
    for (std::size_t i = 0; i < children.size(); ++i) DisableTree(children[i]->object(), stopTasks);
}

// Batches nest: for an Instantiate within another batch the count goes from 2 to 1 and this
// returns early. Only the outermost end runs the hooks, with the OnCreate calls of all pending
// components before their first OnEnable.
void Scene::EndBatch() {
    if (--_batch > 0) return;
    if (IsPrototypes() || _unloading) return;
    std::vector<Component*> pending;
    for (Component* c : _live)
        if (c && !c->_created && !c->_destroyQueued && c->object().ActiveInHierarchy()) pending.push_back(c);
    for (Component* c : pending)
        if (c->object().ActiveInHierarchy() && !c->_destroyQueued) NotifyCreate(c);
    for (Component* c : pending)
        if (c->_created && c->_enabled && !c->_enabledCalled && !c->_destroyQueued && c->object().ActiveInHierarchy()) {
            c->_enabledCalled = true;
            c->OnEnable();
        }
}

// Copies the objects, transforms and component shells. The fields are left to Instantiate, since a
// reference may point to an object cloned later.
GameObject* Scene::CloneTree(const GameObject& src, Transform* parent, RefRemap& remap,
                             std::vector<std::pair<const Component*, Component*>>& pairs) {
    GameObject* o = CreateObject(src.Name(), parent);
    o->_tag = src._tag;
    o->_layer = src._layer;
    o->_activeSelf = src._activeSelf;
    o->RefreshActiveInHierarchy();
    o->transform().SetLocalPosition(src.transform().LocalPosition());
    o->transform().SetLocalRotation(src.transform().LocalRotation());
    o->transform().SetLocalScale(src.transform().LocalScale());
    remap.Add(&src, o);
    for (const auto& c : src._components) {
        const auto* info = ComponentRegistry::Instance().Find(*c);
        if (!info) continue;  // code-only components are not part of templates
        auto copy = info->create();
        copy->_enabled = c->_enabled;
        Component* raw = o->AddComponent(std::move(copy));
        remap.Add(c.get(), raw);
        pairs.emplace_back(c.get(), raw);
    }
    for (Transform* child : src.transform().Children()) CloneTree(child->object(), &o->transform(), remap, pairs);
    return o;
}

// Works in two passes: CloneTree first fills remap for the whole tree, then each component's
// fields are copied. A parent's reference to its child can thus be mapped although the child is
// cloned after it. The batch holds back the create and enable hooks until fields and placement are
// final.
GameObject* Scene::Instantiate(const GameObject& prototype, Transform* parent, std::optional<Vec3> position,
                               std::optional<Quat> rotation) {
    BeginBatch();
    RefRemap remap;
    std::vector<std::pair<const Component*, Component*>> pairs;
    GameObject* root = CloneTree(prototype, parent, remap, pairs);
    for (auto& [from, to] : pairs) {
        const auto* info = ComponentRegistry::Instance().Find(*from);
        info->copy(*from, *to, remap);
    }
    // World values, set before EndBatch so that OnCreate already sees them.
    if (position) root->transform().SetPosition(*position);
    if (rotation) root->transform().SetRotation(*rotation);
    EndBatch();
    return root;
}

void Scene::Destroy(GameObject* object) {
    if (!object || object->_destroyQueued || _unloading) return;
    object->_destroyQueued = true;
    _destroyObjects.push_back(object);
}

void Scene::Destroy(Component* component) {
    if (!component || component->_destroyQueued || _unloading) return;
    component->_destroyQueued = true;
    _destroyComponents.push_back(component);
}

// Frees the component, so `c` must not be used afterwards. RunDisable comes before RunDestroy, and
// each is called only if the matching enable or create has happened.
void Scene::DestroyComponentNow(Component* c) {
    if (c->_enabledCalled) {
        c->RunDisable();
    }
    if (c->_created) c->RunDestroy();
    _tasks.StopAll(c);
    c->_life->alive = false;
    // The slot is nulled, not erased, so that index loops over _live keep their positions; the
    // callers erase the nulls later.
    std::replace(_live.begin(), _live.end(), c, static_cast<Component*>(nullptr));
    auto& list = c->_owner->_components;
    list.erase(std::remove_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; }), list.end());
}

void Scene::DestroyObjectNow(GameObject* o) {
    // Children first, so each component sees its parent objects still alive.
    while (!o->transform().Children().empty()) DestroyObjectNow(&o->transform().Children().back()->object());
    while (!o->_components.empty()) DestroyComponentNow(o->_components.back().get());
    // Cleared before detaching, because OnParentChanged returns at once for a dead object.
    // Detaching is also what ends the parent's loop over its children.
    o->_life->alive = false;
    o->transform().SetParent(nullptr);
    auto it = std::find_if(_objects.begin(), _objects.end(), [o](const auto& p) { return p.get() == o; });
    if (it != _objects.end()) _objects.erase(it);
}

void Scene::DestroyImmediate(GameObject* object) {
    if (!object) return;
    DestroyObjectNow(object);
    std::erase(_live, nullptr);
}

void Scene::ProcessDestroyQueue() {
    // Loops because destroy hooks can queue more; moving each queue out first lets them append
    // while the current entries are worked through.
    while (!_destroyComponents.empty() || !_destroyObjects.empty()) {
        auto components = std::move(_destroyComponents);
        _destroyComponents.clear();
        for (Component* c : components)
            if (c->_life->alive && c->_owner->_life->alive) DestroyComponentNow(c);
        auto objects = std::move(_destroyObjects);
        _destroyObjects.clear();
        for (GameObject* o : objects) {
            // An object whose ancestor was destroyed in this pass is already gone.
            bool alive = false;
            // Compares addresses only, as `o` may already be freed.
            for (const auto& p : _objects)
                if (p.get() == o) alive = true;
            if (alive) DestroyObjectNow(o);
        }
    }
    std::erase(_live, nullptr);
}

void Scene::StartPending() {
    if (IsPrototypes()) return;
    // The size is read each round, so components added by an OnStart are reached in this same
    // pass.
    for (std::size_t i = 0; i < _live.size(); ++i) {
        Component* c = _live[i];
        if (c && c->_enabledCalled && !c->_started && !c->_destroyQueued && c->IsActiveAndEnabled()) {
            c->_started = true;
            c->OnStart();
        }
    }
}

void Scene::PhysicsStep() {
    // The size is fixed up front: components added during the step wait for a later one. Null
    // slots are destroyed components.
    const std::size_t n = _live.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = _live[i];
        if (c && c->_started && !c->_destroyQueued && c->IsActiveAndEnabled()) c->OnPhysicsStep();
    }
}

void Scene::Update() {
    const std::size_t n = _live.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = _live[i];
        if (c && c->_started && !c->_destroyQueued && c->IsActiveAndEnabled()) c->OnUpdate();
    }
}

void Scene::LateUpdate() {
    const std::size_t n = _live.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = _live[i];
        if (c && c->_started && !c->_destroyQueued && c->IsActiveAndEnabled()) c->OnLateUpdate();
    }
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
    for (const auto& o : _objects)
        if (!o->_destroyQueued && o->_tag == tag && o->ActiveInHierarchy()) return o.get();
    return nullptr;
}

void Scene::RootObjects(std::vector<GameObject*>& out) const {
    for (const auto& o : _objects)
        if (!o->transform().Parent()) out.push_back(o.get());
}

// Disables all listed components before the first RunDestroy, so none is destroyed while others
// are still enabled. While _unloading is set, Destroy is ignored and newly registered components
// get no create or enable hooks.
void Scene::Unload() {
    if (_unloading) return;
    _unloading = true;
    if (!IsPrototypes()) {
        for (std::size_t i = 0; i < _live.size(); ++i) {
            Component* c = _live[i];
            if (c && c->_enabledCalled) {
                c->RunDisable();
            }
        }
        for (std::size_t i = 0; i < _live.size(); ++i) {
            Component* c = _live[i];
            if (c && c->_created) {
                c->_created = false;
                c->RunDestroy();
            }
        }
    }
    _tasks.Clear();
    _tweens->Clear();
    for (const auto& c : _live)
        if (c) c->_life->alive = false;
    // Must precede _objects.clear(), which frees the components these pointers name.
    _live.clear();
    // Objects go in reverse creation order; detach first so no parent outlives its children's pointers.
    for (auto& o : _objects) o->_life->alive = false;
    for (auto& o : _objects) {
        o->transform().SetParent(nullptr);
    }
    _objects.clear();
    _destroyObjects.clear();
    _destroyComponents.clear();
    _unloading = false;
}

}  // namespace engine
