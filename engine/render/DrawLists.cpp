/*
 * Keeps, per object, the layout, canvas and graphics the UI pass reads, and picks the main camera
 * from the listed ones. Setting a rect or canvas returns a handle whose release reaches ClearRect
 * or ClearCanvas through a shared link; a graphic has no handle and stays until RemoveGraphic.
 * Removals end in Prune, so an object with nothing left keeps no node.
 */
#include "engine/render/DrawLists.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/render/Camera.hpp"

namespace engine {

DrawLists& DrawLists::Of(Scene& scene) { return scene.Service<DrawLists>(); }

Camera* DrawLists::MainCamera() const {
    for (Camera* camera : cameras.Items())
        if (camera->object().ActiveInHierarchy()) return camera;
    return nullptr;
}

DrawLists::DrawLists()
    : _rectLink(std::make_shared<detail::EventLink>(detail::EventLink{this, &ClearRect})),
      _canvasLink(std::make_shared<detail::EventLink>(detail::EventLink{this, &ClearCanvas})) {}

DrawLists::~DrawLists() {
    _rectLink->event = nullptr;
    _canvasLink->event = nullptr;
}

namespace {
// A handle carries a 64-bit number, so the object's address travels as an integer and the clear
// callbacks turn it back.
std::uint64_t KeyOf(const GameObject* object) { return reinterpret_cast<std::uintptr_t>(object); }
const GameObject* ObjectOf(std::uint64_t key) {
    return reinterpret_cast<const GameObject*>(static_cast<std::uintptr_t>(key));
}
}  // namespace

Subscription DrawLists::SetRect(const GameObject* object, ui::RectTransform* rect) {
    _ui[object].rect = rect;
    return Subscription(_rectLink, KeyOf(object));
}

Subscription DrawLists::SetCanvas(const GameObject* object, ui::Canvas* canvas) {
    _ui[object].canvas = canvas;
    return Subscription(_canvasLink, KeyOf(object));
}

void DrawLists::ClearRect(void* lists, std::uint64_t object) {
    auto& self = *static_cast<DrawLists*>(lists);
    self._ui[ObjectOf(object)].rect = nullptr;
    self.Prune(ObjectOf(object));
}

void DrawLists::ClearCanvas(void* lists, std::uint64_t object) {
    auto& self = *static_cast<DrawLists*>(lists);
    self._ui[ObjectOf(object)].canvas = nullptr;
    self.Prune(ObjectOf(object));
}

void DrawLists::AddGraphic(const GameObject* object, ui::Graphic* graphic, std::uint64_t sceneOrder,
                           UiNode::Kind kind) {
    auto& list = _ui[object].graphics;
    // Entries stay sorted: among orders 2, 5 and 9, a graphic of order 7 goes in before 9. One
    // added again with the same order is found at its own place and skipped.
    auto it = std::lower_bound(list.begin(), list.end(), sceneOrder,
                               [](const UiNode::Entry& e, std::uint64_t order) { return e.sceneOrder < order; });
    if (it != list.end() && it->graphic == graphic) return;
    list.insert(it, {graphic, kind, sceneOrder});
}

void DrawLists::RemoveGraphic(const GameObject* object, ui::Graphic* graphic) {
    auto node = _ui.find(object);
    if (node == _ui.end()) return;
    std::erase_if(node->second.graphics, [graphic](const UiNode::Entry& e) { return e.graphic == graphic; });
    Prune(object);
}

void DrawLists::Prune(const GameObject* object) {
    auto node = _ui.find(object);
    // Erasing destroys the node, so a pointer from FindUi must not be held across a removal.
    if (node != _ui.end() && !node->second.rect && !node->second.canvas && node->second.graphics.empty())
        _ui.erase(node);
}

}  // namespace engine
