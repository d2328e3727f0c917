/*
 * Keeps a scene's colliders as a plain pointer list that Add appends to and a dropped handle
 * shrinks again through RemoveItem.
 */
#include "engine/physics/SceneColliders.hpp"

#include <algorithm>

#include "engine/core/Scene.hpp"

namespace engine {

SceneColliders& SceneColliders::Of(Scene& scene) { return scene.Service<SceneColliders>(); }

SceneColliders::SceneColliders() : _link(std::make_shared<detail::EventLink>(detail::EventLink{this, &RemoveItem})) {}

// Handles share this link and may outlive the list; with the pointer cleared they have no list
// left to edit.
SceneColliders::~SceneColliders() { _link->event = nullptr; }

Subscription SceneColliders::Add(Collider2D* collider) {
    _items.push_back(collider);
    return Subscription(_link, reinterpret_cast<std::uintptr_t>(collider));
}

void SceneColliders::RemoveItem(void* list, std::uint64_t id) {
    auto& items = static_cast<SceneColliders*>(list)->_items;
    const auto* collider = reinterpret_cast<const Collider2D*>(static_cast<std::uintptr_t>(id));
    items.erase(std::remove(items.begin(), items.end(), collider), items.end());
}

}  // namespace engine
