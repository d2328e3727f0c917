// What a scene draws, kept up to date by the drawing components themselves (as colliders keep the
// physics world's list), so the renderer and the window never search the scene for them.
//
// Every list holds its components in scene order (the order they were added to their objects),
// which is the order the renderer breaks ties in. Mesh and sprite renderers, canvases and the UI's
// images and labels are listed while they are enabled and active. Cameras, joysticks, rect
// transforms and every canvas's place in the tree are listed from their creation to their
// destruction, whether enabled or not; users check the object's activity themselves.
// Adding and removing cost a search of one list; nothing here allocates once the lists have
// reached their size.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/SceneService.hpp"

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

/// Components of one kind in scene order.
template <class T>
class SceneOrderList {
public:
    void Add(T* item) {
        auto it = std::lower_bound(_items.begin(), _items.end(), item, Before);
        if (it == _items.end() || *it != item) _items.insert(it, item);
    }
    void Remove(T* item) {
        auto it = std::lower_bound(_items.begin(), _items.end(), item, Before);
        if (it != _items.end() && *it == item) _items.erase(it);
    }
    std::span<T* const> Items() const { return _items; }

private:
    static bool Before(const T* a, const T* b) { return a->SceneOrder() < b->SceneOrder(); }

    std::vector<T*> _items;
};

class DrawLists : public SceneService {
public:
    /// The lists of `scene`.
    static DrawLists& Of(Scene& scene);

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
    void SetRect(const GameObject* object, ui::RectTransform* rect);
    void SetCanvas(const GameObject* object, ui::Canvas* canvas);
    void AddGraphic(const GameObject* object, ui::Graphic* graphic, std::uint64_t sceneOrder, UiNode::Kind kind);
    void RemoveGraphic(const GameObject* object, ui::Graphic* graphic);
    std::size_t UiNodeCount() const { return _ui.size(); }

private:
    void Prune(const GameObject* object);

    std::unordered_map<const GameObject*, UiNode> _ui;
};

}  // namespace engine
