// The objects of one loaded scene, their lifecycle, their timed tasks and tweens.
//
// The scene owns every object (creation order) and calls the component hooks in phases driven by
// the engine loop. Structural changes are deferred: Destroy takes effect at the end of the frame.
// A prototype scene holds templates: its components never get any hook.
//
// Every lifecycle hook is called from one place here (Create, Enable, Start, Disable, DestroyNow),
// and each takes the component one step along Component::State. The frame phases walk lists that
// hold only the components that are started and override that phase's hook, in registration order;
// the lists follow every enable and disable.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/ComponentList.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/SceneService.hpp"
#include "engine/core/TaskScheduler.hpp"

namespace engine {

class TweenManager;
class RefRemap;

class Scene {
public:
    enum class Kind { Live, Prototypes };

    explicit Scene(Kind kind = Kind::Live);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    bool IsPrototypes() const { return _kind == Kind::Prototypes; }

    /// A new empty object, active, under `parent` (or at the root).
    GameObject* CreateObject(std::string name, Transform* parent = nullptr);

    /// Copies a template tree (from any scene) with its components and settings under `parent`.
    /// References inside the template point to the copy's own objects. The copy's components are
    /// all created before any is enabled. Position and rotation are world values when given.
    GameObject* Instantiate(const GameObject& prototype, Transform* parent = nullptr,
                            std::optional<Vec3> position = std::nullopt, std::optional<Quat> rotation = std::nullopt);

    /// Destroys the object and its children at the end of the frame (null: nothing). The object must
    /// belong to this scene; so must the component below.
    void Destroy(GameObject* object);
    /// Removes one component at the end of the frame.
    void Destroy(Component* component);
    /// Destroys at once (authoring steps and prototype scenes only). Calling it while the scene walks
    /// its components (a frame phase, an activation) is a programmer's mistake.
    void DestroyImmediate(GameObject* object);

    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (Component* c : _live)
            if (c && !c->_destroyQueued && (includeInactive || c->object().ActiveInHierarchy()))
                if (auto* t = dynamic_cast<T*>(c)) return t;
        return nullptr;
    }
    template <class T>
    void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const {
        for (Component* c : _live)
            if (c && !c->_destroyQueued && (includeInactive || c->object().ActiveInHierarchy()))
                if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    }
    /// First active object with the tag, or null.
    GameObject* FindWithTag(std::string_view tag) const;
    /// Root objects in creation order.
    void RootObjects(std::vector<GameObject*>& out) const;
    int ObjectCount() const { return _objectCount; }
    /// Counts objects created and destroyed, components enabled, started and disabled, and timed
    /// tasks and tweens started since the scene was made: it changes from one frame to the next when
    /// the frame did more than run what was already there.
    std::uint64_t Changes() const;

    TaskScheduler& Tasks() { return _tasks; }
    TweenManager& Tweens() { return *_tweens; }
    /// This scene's `T` (a SceneService), made on first use: the draw lists and the physics world
    /// reach their scene's state this way.
    template <class T>
    T& Service() {
        static_assert(std::is_base_of_v<SceneService, T>);
        const std::size_t slot = ServiceSlot<T>();
        if (slot >= _services.size()) _services.resize(slot + 1);
        if (!_services[slot]) _services[slot] = std::make_unique<T>();
        return static_cast<T&>(*_services[slot]);
    }

    // ---- driven by the engine loop ----
    /// Batch mode while a scene is being built: hooks wait until EndBatch.
    void BeginBatch() { ++_batch; }
    void EndBatch();
    void StartPending();
    void PhysicsStep();
    void Update();
    void LateUpdate();
    void ProcessDestroyQueue();
    /// Disables and destroys every component, then every object (scene unload).
    void Unload();

    /// The live scene the engine is running (null between scenes).
    static Scene* Active() { return _active; }
    static void SetActive(Scene* scene) { _active = scene; }

private:
    friend class GameObject;
    friend class Component;

    /// Counts a walk over components under way, for DestroyImmediate's check.
    struct Walking {
        explicit Walking(Scene& s) : scene(s) { ++scene._walking; }
        ~Walking() { --scene._walking; }
        Scene& scene;
    };

    /// One slot per kind of service, the same in every scene.
    template <class T>
    static std::size_t ServiceSlot() {
        static const std::size_t slot = NextServiceSlot();
        return slot;
    }
    static std::size_t NextServiceSlot();

    void Register(Component* c);
    void RunCreateHooks(GameObject& root);
    void CreateTree(GameObject& o, std::vector<Component*>& created);
    void EnableTree(GameObject& o);
    void DisableTree(GameObject& o, bool stopTasks);
    void DestroyComponentNow(Component* c);
    void DestroyObjectNow(GameObject* o);
    /// Drops the slots of destroyed objects and components, keeping the order of the rest.
    void CompactLists();
    GameObject* CloneTree(const GameObject& src, Transform* parent, RefRemap& remap,
                          std::vector<std::pair<const Component*, Component*>>& pairs);

    // The lifecycle hooks, each where its step is allowed and due (see Component::State).
    void Create(Component* c);
    /// OnEnable when the component is created, not enabled yet, enabled itself and active.
    void Enable(Component* c);
    void Start(Component* c);
    /// OnDisable when OnEnable ran; then the subscriptions it kept while enabled go.
    void Disable(Component* c);
    /// Into the phase lists of the hooks it overrides (when started and not queued for destruction).
    void JoinPhases(Component* c);
    void LeavePhases(Component* c);
    void ForgetPhases(std::uint64_t order);

    Kind _kind;
    std::vector<std::unique_ptr<GameObject>> _objects;           // null slots until CompactLists
    std::vector<std::unique_ptr<GameObject>> _destroyedObjects;  // freed by CompactLists
    int _objectCount = 0;
    std::uint64_t _structureChanges = 0;
    std::vector<Component*> _live;  // registration order; null slots until CompactLists
    ComponentList _pendingStart;    // enabled, not started yet
    ComponentList _physicsSteps;
    ComponentList _updates;
    ComponentList _lateUpdates;
    int _walking = 0;
    bool _holes = false;  // destroyed slots in _objects or _live wait for CompactLists
    std::vector<GameObject*> _destroyObjects;
    std::vector<Component*> _destroyComponents;
    std::vector<Component*> _batchPending;  // what EndBatch may have to create: added or activated in the batch
    TaskScheduler _tasks;
    std::unique_ptr<TweenManager> _tweens;
    std::vector<std::unique_ptr<SceneService>> _services;  // by ServiceSlot; null until first use
    std::uint64_t _registered = 0;                         // components added so far: the next one's scene order
    int _batch = 0;
    bool _unloading = false;
    static inline Scene* _active = nullptr;
};

}  // namespace engine
