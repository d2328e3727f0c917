// What a scene draws, kept up to date by the drawing components themselves (as colliders keep the
// physics world's list), so the renderer and the window never search the scene for them.
//
// Every list holds its components in scene order (the order they were added to their objects),
// which is the order the renderer breaks ties in. Mesh and sprite renderers, canvases and the UI's
// images and labels are listed while they are enabled and active. Cameras, joysticks, rect
// transforms and every canvas's place in the tree are listed from their creation to their
// destruction, whether enabled or not; users check the object's activity themselves.
// Each listing is a handle (a Subscription) the component keeps while enabled or until destroyed;
// letting it go takes the component off. Adding and removing cost a search of one list; nothing here
// allocates once the lists have reached their size.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/SceneService.hpp"
#include "engine/core/Subscription.hpp"

namespace engine {

class Camera;
class Joystick;
class Scene;
class MeshRenderer;
class SpriteRenderer;

namespace ui {
class Canvas;
class Graphic;
class RectTransform;
}  // namespace ui

/// Components of one kind in scene order. A component stays listed as long as it keeps the handle
/// Add gave it (Component::KeepWhileEnabled or KeepUntilDestroyed keep it for as long as they say);
/// a handle that outlives the list does nothing.
template <class T>
class SceneOrderList {
public:
    SceneOrderList() : _link(std::make_shared<detail::EventLink>(detail::EventLink{this, &RemoveOrder})) {}
    ~SceneOrderList() { _link->event = nullptr; }
    SceneOrderList(const SceneOrderList&) = delete;
    SceneOrderList& operator=(const SceneOrderList&) = delete;

    /// Lists `item` until the returned handle is destroyed or reset.
    Subscription Add(T* item) {
        const std::uint64_t order = item->SceneOrder();
        auto at = std::lower_bound(_orders.begin(), _orders.end(), order);
        if (at == _orders.end() || *at != order) {
            _items.insert(_items.begin() + (at - _orders.begin()), item);
            _orders.insert(at, order);
        }
        return Subscription(_link, order);
    }
    std::span<T* const> Items() const { return _items; }

private:
    static void RemoveOrder(void* list, std::uint64_t order) {
        auto& self = *static_cast<SceneOrderList*>(list);
        auto at = std::lower_bound(self._orders.begin(), self._orders.end(), order);
        if (at == self._orders.end() || *at != order) return;
        self._items.erase(self._items.begin() + (at - self._orders.begin()));
        self._orders.erase(at);
    }

    std::vector<T*> _items;
    std::vector<std::uint64_t> _orders;        // the items' scene orders, side by side with them
    std::shared_ptr<detail::EventLink> _link;  // shared with the handles, cleared when the list goes
};

class DrawLists : public SceneService {
public:
    /// The lists of `scene`.
    static DrawLists& Of(Scene& scene);

    DrawLists();
    ~DrawLists() override;

    /// What the UI pass needs of one object: its layout, whether a canvas of its own starts there,
    /// and its enabled images and labels in component order.
    struct UiNode {
        ui::RectTransform* rect = nullptr;
        ui::Canvas* canvas = nullptr;
        enum class Kind : std::uint8_t { Image, Label };
        struct Entry {
            ui::Graphic* graphic;
            Kind kind;
            std::uint64_t sceneOrder;  // the graphic's
        };
        std::vector<Entry> graphics;
    };

    SceneOrderList<Camera> cameras;
    SceneOrderList<MeshRenderer> meshes;
    SceneOrderList<SpriteRenderer> sprites;
    SceneOrderList<ui::Canvas> canvases;  ///< enabled ones: each draws as a root
    SceneOrderList<Joystick> joysticks;

    /// The first camera in scene order whose object is active, as the scene's main camera.
    Camera* MainCamera() const;

    /// The UI pass's view of `object`, or null when it has nothing the pass uses.
    const UiNode* FindUi(const GameObject* object) const {
        auto it = _ui.find(object);
        return it == _ui.end() ? nullptr : &it->second;
    }
    /// `rect` is the layout of `object` until the returned handle is destroyed or reset.
    Subscription SetRect(const GameObject* object, ui::RectTransform* rect);
    /// A canvas of its own starts at `object` until the returned handle is destroyed or reset.
    Subscription SetCanvas(const GameObject* object, ui::Canvas* canvas);
    void AddGraphic(const GameObject* object, ui::Graphic* graphic, std::uint64_t sceneOrder, UiNode::Kind kind);
    void RemoveGraphic(const GameObject* object, ui::Graphic* graphic);
    std::size_t UiNodeCount() const { return _ui.size(); }

private:
    static void ClearRect(void* lists, std::uint64_t object);
    static void ClearCanvas(void* lists, std::uint64_t object);
    void Prune(const GameObject* object);

    std::unordered_map<const GameObject*, UiNode> _ui;
    // shared with the handles SetRect and SetCanvas give, cleared when the lists go
    std::shared_ptr<detail::EventLink> _rectLink;
    std::shared_ptr<detail::EventLink> _canvasLink;
};

}  // namespace engine
