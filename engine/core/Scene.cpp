/*
 * Takes components through their lifecycle and decides the order in which hooks run. A newly added
 * component is created and enabled at once, or by EndBatch while a batch is open. Enabling it the
 * first time puts it on the pending-start list, from which StartPending moves it to the lists that
 * PhysicsStep, Update and LateUpdate walk. Destroy only queues, and ProcessDestroyQueue works
 * through the queues until hooks stop adding to them. Destroyed entries leave null slots, so
 * indices stay valid until CompactLists closes the gaps.
 */
#include "engine/core/Scene.hpp"

#include <algorithm>

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Tween.hpp"
#include "engine/diagnostics/Assert.hpp"

namespace engine {

Scene::Scene(Kind kind) : _kind(kind), _tweens(std::make_unique<TweenManager>()) {}

Scene::~Scene() { Unload(); }

std::size_t Scene::NextServiceSlot() {
    static std::size_t next = 0;
    return next++;
}

std::uint64_t Scene::Changes() const { return _structureChanges + _tasks.Started() + _tweens->Added(); }

GameObject* Scene::CreateObject(std::string name, Transform* parent) {
    auto owned = std::make_unique<GameObject>(*this, std::move(name));
    GameObject* o = owned.get();
    // Taken before the push, so it equals the new slot; DestroyObjectNow uses it to find the
    // owning pointer.
    o->_index = _objects.size();
    _objects.push_back(std::move(owned));
    ++_objectCount;
    ++_structureChanges;
    if (parent) o->transform().SetParent(parent);
    return o;
}

// ---- the lifecycle hooks ----

void Scene::Create(Component* c) {
    if (c->_state != Component::State::Created) return;
    // The state moves on before the hook runs, so if OnCreate leads back here the guard above
    // stops a second call.
    c->Step(Component::Hook::Create);
    c->OnCreate();
}

void Scene::Enable(Component* c) {
    if (IsPrototypes() || !c->CanStep(Component::Hook::Enable)) return;
    if (!c->_enabled || c->_destroyQueued || !c->_owner->ActiveInHierarchy()) return;
    c->Step(Component::Hook::Enable);
    ++_structureChanges;
    // Started here means OnStart ran during an earlier enable, so the component rejoins the frame
    // phases directly; otherwise it waits for StartPending.
    if (c->_state == Component::State::Started)
        JoinPhases(c);
    else
        _pendingStart.Insert(c, c->_sceneOrder);
    // Called after the list insertion, so that an OnEnable which disables or destroys its own
    // component finds the entry and removes it.
    c->OnEnable();
}

void Scene::Start(Component* c) {
    c->Step(Component::Hook::Start);
    ++_structureChanges;
    // StartPending calls this while walking the same list, so ComponentList has to allow an erase
    // during a walk.
    _pendingStart.Erase(c->_sceneOrder);
    JoinPhases(c);
    c->OnStart();
}

void Scene::Disable(Component* c) {
    if (!c->IsEnabledState()) return;
    c->Step(Component::Hook::Disable);
    ++_structureChanges;
    // The component is on the pending list or the phase lists depending on whether it has started;
    // erasing from both spares the check.
    _pendingStart.Erase(c->_sceneOrder);
    LeavePhases(c);
    c->OnDisable();
    c->_whileEnabled.Clear();
}

void Scene::JoinPhases(Component* c) {
    if (c->_destroyQueued) return;
    if (c->HasFrameHook(Component::kPhysicsHook)) _physicsSteps.Insert(c, c->_sceneOrder);
    if (c->HasFrameHook(Component::kUpdateHook)) _updates.Insert(c, c->_sceneOrder);
    if (c->HasFrameHook(Component::kLateUpdateHook)) _lateUpdates.Insert(c, c->_sceneOrder);
}

void Scene::LeavePhases(Component* c) { ForgetPhases(c->_sceneOrder); }

void Scene::ForgetPhases(std::uint64_t order) {
    _physicsSteps.Erase(order);
    _updates.Erase(order);
    _lateUpdates.Erase(order);
}

// ---- structure ----

void Scene::Register(Component* c) {
    // Orders start at 1 and are not reused after a destruction. They are the key in the pending
    // and phase lists, so they also fix the order in which hooks run.
    c->_sceneOrder = ++_registered;
    c->_liveIndex = _live.size();
    _live.push_back(c);
    // Prototype components still get an order and a slot in _live, so searches find them; just the
    // hooks are skipped.
    if (IsPrototypes() || _unloading) return;
    if (_batch > 0) {
        _batchPending.push_back(c);  // EndBatch creates it with the rest of the batch
        return;
    }
    // On an inactive object the component stays in the Created state until RunCreateHooks picks it
    // up on activation.
    if (!c->object().ActiveInHierarchy()) return;
    Create(c);
    Enable(c);
}

// Only collects and calls no hook, so the tree cannot change under the recursion. An inactive or
// queued object cuts off its whole subtree.
void Scene::CreateTree(GameObject& o, std::vector<Component*>& created) {
    if (!o.ActiveInHierarchy() || o._destroyQueued) return;
    for (const auto& c : o._components)
        if (c->_state == Component::State::Created) created.push_back(c.get());
    for (Transform* child : o.transform().Children()) CreateTree(child->object(), created);
}

void Scene::RunCreateHooks(GameObject& root) {
    if (IsPrototypes() || _unloading) return;
    if (_batch > 0) {
        CreateTree(root, _batchPending);  // activated in a batch: EndBatch creates them
        return;
    }
    // DestroyImmediate asserts while this guard lives; the raw pointers gathered below depend on
    // that.
    const Walking walking(*this);
    std::vector<Component*> pending;
    CreateTree(root, pending);
    // Every OnCreate runs before EnableTree begins, so an OnEnable can count on its siblings being
    // created. The checks are repeated here because an earlier OnCreate may have deactivated or
    // destroyed a later component.
    for (Component* c : pending)
        if (c->object().ActiveInHierarchy() && !c->_destroyQueued) Create(c);
    EnableTree(root);
}

void Scene::EnableTree(GameObject& o) {
    if (!o.ActiveInHierarchy() || o._destroyQueued) return;
    // Index loops: an OnEnable may add components or children.
    for (std::size_t i = 0; i < o._components.size(); ++i) Enable(o._components[i].get());
    const auto& children = o.transform().Children();
    for (std::size_t i = 0; i < children.size(); ++i) EnableTree(children[i]->object());
}

void Scene::DisableTree(GameObject& o, bool stopTasks) {
    // Each level of the recursion adds one, which is why _walking is a count and not a flag.
    const Walking walking(*this);
    for (std::size_t i = 0; i < o._components.size(); ++i) {
        Component* c = o._components[i].get();
        Disable(c);
        // Comes after OnDisable, so tasks that the hook itself starts on this component are
        // stopped too.
        if (stopTasks) _tasks.StopAll(c);
    }
    const auto& children = o.transform().Children();
    for (std::size_t i = 0; i < children.size(); ++i) DisableTree(children[i]->object(), stopTasks);
}

void Scene::EndBatch() {
    // Batches nest: after two BeginBatch calls only the second EndBatch runs the hooks.
    if (--_batch > 0) return;
    if (IsPrototypes() || _unloading) return;
    const Walking walking(*this);
    // In registration order, as a walk over every component would find them.
    std::vector<Component*> pending = std::move(_batchPending);
    // A moved-from vector has no promised contents, so it is emptied explicitly; the hooks below
    // may open a batch of their own and fill it again.
    _batchPending.clear();
    std::sort(pending.begin(), pending.end(),
              [](const Component* a, const Component* b) { return a->_sceneOrder < b->_sceneOrder; });
    // A component can be listed twice, by Register and again by an activation in the same batch.
    // Sorting puts the copies side by side, as unique needs: orders 7, 3, 7 end as 3, 7.
    pending.erase(std::unique(pending.begin(), pending.end()), pending.end());
    std::erase_if(pending, [](const Component* c) {
        return c->_state != Component::State::Created || c->_destroyQueued || !c->object().ActiveInHierarchy();
    });
    for (Component* c : pending)
        if (c->object().ActiveInHierarchy() && !c->_destroyQueued) Create(c);
    // A separate pass, so the whole batch is created before the first OnEnable. Enable repeats the
    // state and activity checks itself.
    for (Component* c : pending) Enable(c);
}

GameObject* Scene::CloneTree(const GameObject& src, Transform* parent, RefRemap& remap,
                             std::vector<std::pair<const Component*, Component*>>& pairs) {
    GameObject* o = CreateObject(src.Name(), parent);
    o->_tag = src._tag;
    o->_layer = src._layer;
    // Copied directly and not through SetActive, so no activation hooks are triggered; the refresh
    // then updates the cached flag before components are attached.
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

GameObject* Scene::Instantiate(const GameObject& prototype, Transform* parent, std::optional<Vec3> position,
                               std::optional<Quat> rotation) {
    BeginBatch();
    RefRemap remap;
    std::vector<std::pair<const Component*, Component*>> pairs;
    GameObject* root = CloneTree(prototype, parent, remap, pairs);
    // Settings are copied only once the whole tree exists, because a reference may point to an
    // object or component cloned later. Find needs no null check here: CloneTree records only
    // pairs whose type it found.
    for (auto& [from, to] : pairs) {
        const auto* info = ComponentRegistry::Instance().Find(*from);
        info->copy(*from, *to, remap);
    }
    // Placed before EndBatch, so OnCreate and OnEnable already see the final position and
    // rotation.
    if (position) root->transform().SetPosition(*position);
    if (rotation) root->transform().SetRotation(*rotation);
    EndBatch();
    return root;
}

void Scene::Destroy(GameObject* object) {
    RW_ASSERT(!object || &object->scene() == this, "an object destroyed through another scene");
    if (!object || object->_destroyQueued || _unloading) return;
    object->_destroyQueued = true;
    _destroyObjects.push_back(object);
}

void Scene::Destroy(Component* component) {
    RW_ASSERT(!component || &component->object().scene() == this, "a component destroyed through another scene");
    if (!component || component->_destroyQueued || _unloading) return;
    component->_destroyQueued = true;
    // The component leaves the lists right away, while OnDisable and OnDestroy wait for
    // ProcessDestroyQueue. Destroying an object, by contrast, leaves its components on the lists
    // until then.
    _pendingStart.Erase(component->_sceneOrder);
    LeavePhases(component);
    _destroyComponents.push_back(component);
}

void Scene::DestroyComponentNow(Component* c) {
    Disable(c);
    // Read before the Destroy step changes the state: OnDestroy is due only if OnCreate ran.
    const bool created = c->IsCreated();
    c->Step(Component::Hook::Destroy);
    // Disable returns early for a component that is not enabled, so the lists are cleared here as
    // well.
    _pendingStart.Erase(c->_sceneOrder);
    ForgetPhases(c->_sceneOrder);
    if (created) c->OnDestroy();
    c->_whileEnabled.Clear();
    c->_untilDestroyed.Clear();
    _tasks.StopAll(c);
    // Cleared after OnDestroy, so a Ref to this component still resolves inside its own hook.
    c->_life->alive = false;
    if (c->_destroyQueued) std::erase(_destroyComponents, c);  // queued again by a hook: it is gone now
    if (_batch > 0) std::erase(_batchPending, c);
    _live[c->_liveIndex] = nullptr;
    _holes = true;
    auto& list = c->_owner->_components;
    // Frees the component, so this must stay the last step; c dangles afterwards.
    list.erase(std::remove_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; }), list.end());
}

void Scene::DestroyObjectNow(GameObject* o) {
    // Children first, so each component sees its parent objects still alive.
    while (!o->transform().Children().empty()) DestroyObjectNow(&o->transform().Children().back()->object());
    while (!o->_components.empty()) DestroyComponentNow(o->_components.back().get());
    o->_life->alive = false;
    // Takes the object out of its parent's child list, which is what lets the parent's loop over
    // its children end.
    o->transform().SetParent(nullptr);
    // The object itself is freed by CompactLists, so queued pointers to it can still be checked.
    _destroyedObjects.push_back(std::move(_objects[o->_index]));
    _holes = true;
    --_objectCount;
    ++_structureChanges;
}

// Slides the survivors down over the null slots and renumbers them: A, null, C becomes A, C, and
// C's index drops from 2 to 1.
void Scene::CompactLists() {
    if (!_holes) return;
    _holes = false;
    std::size_t n = 0;
    for (auto& o : _objects)
        if (o) {
            o->_index = n;
            // Before the first gap this assigns a slot to itself, which unique_ptr allows because
            // it releases the pointer before resetting.
            _objects[n++] = std::move(o);
        }
    _objects.resize(n);
    _destroyedObjects.clear();
    n = 0;
    for (Component* c : _live)
        if (c) {
            c->_liveIndex = n;
            _live[n++] = c;
        }
    _live.resize(n);
}

void Scene::DestroyImmediate(GameObject* object) {
    if (!object) return;
    RW_ASSERT(&object->scene() == this, "an object destroyed through another scene");
    RW_ASSERT(_walking == 0, "DestroyImmediate while the scene walks its components: use Destroy");
    DestroyObjectNow(object);
    // Must run before CompactLists frees the objects, since it reads their life tokens; it also
    // drops queued children of the destroyed object.
    std::erase_if(_destroyObjects, [](const GameObject* o) { return !o->_life->alive; });
    CompactLists();
}

void Scene::ProcessDestroyQueue() {
    // Hooks may queue more while a pass runs, so passes repeat until both queues are empty.
    while (!_destroyComponents.empty() || !_destroyObjects.empty()) {
        auto components = std::move(_destroyComponents);
        _destroyComponents.clear();
        // Components go before objects: destroying an object frees its components, which would
        // leave pointers in this list dangling.
        for (Component* c : components)
            if (c->_life->alive && c->_owner->_life->alive) DestroyComponentNow(c);
        auto objects = std::move(_destroyObjects);
        _destroyObjects.clear();
        // An object whose ancestor was destroyed in this pass is already gone (but not yet freed).
        for (GameObject* o : objects)
            if (o->_life->alive) DestroyObjectNow(o);
    }
    CompactLists();
}

void Scene::StartPending() {
    if (IsPrototypes()) return;
    const Walking walking(*this);
    // An earlier OnStart may disable or destroy a later entry, so each one is checked again when
    // its turn comes.
    _pendingStart.Walk([this](Component* c) {
        if (c->_state == Component::State::Enabled && !c->_destroyQueued && c->IsActiveAndEnabled()) Start(c);
    });
}

void Scene::PhysicsStep() {
    const Walking walking(*this);
    _physicsSteps.Walk([this](Component* c) {
        if (!c->IsActiveAndEnabled()) return;
        c->OnPhysicsStep();
        // Asked again after the call: if the answer has turned false, the component drops off the
        // list and later steps skip it.
        if (!c->HasFrameHook(Component::kPhysicsHook)) _physicsSteps.Erase(c->_sceneOrder);
    });
}

void Scene::Update() {
    const Walking walking(*this);
    _updates.Walk([this](Component* c) {
        if (!c->IsActiveAndEnabled()) return;
        c->OnUpdate();
        if (!c->HasFrameHook(Component::kUpdateHook)) _updates.Erase(c->_sceneOrder);
    });
}

void Scene::LateUpdate() {
    const Walking walking(*this);
    _lateUpdates.Walk([this](Component* c) {
        if (!c->IsActiveAndEnabled()) return;
        c->OnLateUpdate();
        if (!c->HasFrameHook(Component::kLateUpdateHook)) _lateUpdates.Erase(c->_sceneOrder);
    });
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
    for (const auto& o : _objects)
        if (o && !o->_destroyQueued && o->_tag == tag && o->ActiveInHierarchy()) return o.get();
    return nullptr;
}

// Inactive objects and those queued for destruction are included; just null slots and objects with
// a parent are left out.
void Scene::RootObjects(std::vector<GameObject*>& out) const {
    for (const auto& o : _objects)
        if (o && !o->transform().Parent()) out.push_back(o.get());
}

void Scene::Unload() {
    if (_unloading) return;
    // While this is set, Destroy does nothing and newly registered components get no hooks, so
    // hooks running below cannot start new work of that kind.
    _unloading = true;
    if (!IsPrototypes()) {
        const Walking walking(*this);
        // Goes by index and rereads the size, because an OnDisable may add a component and make
        // _live reallocate.
        for (std::size_t i = 0; i < _live.size(); ++i)
            if (Component* c = _live[i]) Disable(c);
        // A second pass, so every OnDisable call above comes before the first OnDestroy here.
        for (std::size_t i = 0; i < _live.size(); ++i) {
            Component* c = _live[i];
            if (c && c->IsCreated()) {
                c->Step(Component::Hook::Destroy);
                c->OnDestroy();
                c->_whileEnabled.Clear();
                c->_untilDestroyed.Clear();
            }
        }
    }
    // Cleared after the hooks, so tasks and tweens started by OnDisable or OnDestroy go too.
    _tasks.Clear();
    _tweens->Clear();
    for (const auto& c : _live)
        if (c) c->_life->alive = false;
    _live.clear();
    _pendingStart.Clear();
    _physicsSteps.Clear();
    _updates.Clear();
    _lateUpdates.Clear();
    // Objects go in reverse creation order; detach first so no parent outlives its children's pointers.
    for (auto& o : _objects)
        if (o) o->_life->alive = false;
    for (auto& o : _objects)
        if (o) o->transform().SetParent(nullptr);
    _objects.clear();
    _destroyedObjects.clear();
    _objectCount = 0;
    _holes = false;
    _batchPending.clear();
    _destroyObjects.clear();
    _destroyComponents.clear();
    // Lets the scene be filled and unloaded again; the destructor's own call then finds the lists
    // empty.
    _unloading = false;
}

}  // namespace engine
