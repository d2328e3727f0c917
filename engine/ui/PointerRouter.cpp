/*
 * Turns pointer presses, moves and releases into calls on UI components. A raycast walks the
 * canvases from the highest sort order down and returns the topmost hit element; the search then
 * climbs from that element to the nearest object with an enabled receiver. That object and its
 * canvas are kept in file-level weak references from press to release, while the class holds the
 * flags and the press position. Moves and releases go to the remembered object wherever the
 * pointer is, and a release raycasts again to decide on a click.
 */
#include "engine/ui/PointerRouter.hpp"

#include <optional>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Scene.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/InputField.hpp"
#include "engine/ui/PointerClickReceiver.hpp"
#include "engine/ui/PointerPressReceiver.hpp"
#include "engine/ui/RectTransform.hpp"

namespace engine::ui {

namespace {

// May be null during a held press: when the press hit nothing, when no receiver was found, or once
// the object is destroyed.
Ref<GameObject> g_target;  // the handling element of the held press
Ref<Canvas> g_canvas;      // its canvas
// Reused by every raycast, with room for a game's canvases so the first touch allocates nothing.
std::vector<Canvas*> g_canvases = [] {
    std::vector<Canvas*> canvases;
    canvases.reserve(16);
    return canvases;
}();

// `point` must be in the same frame as `rect`, with the element's own rotation and scale already
// undone. One enabled raycast-target graphic is enough.
bool TakesHit(const GameObject& o, const Rect& rect, Vec2 point) {
    if (!rect.Contains(point)) return false;
    for (const auto& c : o.Components()) {
        const auto* graphic = dynamic_cast<const Graphic*>(c.get());
        if (graphic && graphic->Enabled() && graphic->RaycastTarget()) return true;
    }
    return false;
}

/// Pre-order walk (the draw order): the last hit found is the topmost.
void Visit(GameObject& o, const Canvas& canvas, const Rect& parentRect, Vec2 pointInParent, bool isRoot,
           GameObject*& topmost) {
    if (!o.ActiveSelf()) return;
    Rect rect;
    Vec2 point = pointInParent;
    if (isRoot) {
        rect = canvas.CanvasRect();
    } else {
        // Its canvas is in the raycast's own list, so walking into it here would test it twice and
        // under the wrong sort order.
        if (o.GetComponent<Canvas>()) return;  // a nested canvas is a root of its own
        const auto* rt = o.GetComponent<RectTransform>();
        if (!rt) return;
        rect = rt->ComputeLayoutRect(parentRect);
        // Undoes this element's rotation and scale, so its upright rectangle can be tested and its
        // children start from a point in their parent's frame. With the pivot at (100, 100) and
        // scale 2, a point at (120, 100) becomes (110, 100).
        const std::optional<Vec2> local = InverseTransformAboutPivot(rt->ComputePivotTransform(rect), pointInParent);
        if (!local) return;  // scaled to zero: nothing below can be hit either
        point = *local;
    }
    // Recorded before the children are visited, so a hit child overwrites its parent. Children are
    // visited even when the point misses this rectangle, since they may reach outside it.
    if (TakesHit(o, rect, point)) topmost = &o;
    const auto& children = o.transform().Children();
    for (std::size_t i = 0; i < children.size(); ++i) Visit(children[i]->object(), canvas, rect, point, false, topmost);
}

bool HasReceiver(const GameObject& o) {
    for (const auto& c : o.Components()) {
        if (!c->IsActiveAndEnabled()) continue;
        if (dynamic_cast<PointerClickReceiver*>(c.get()) || dynamic_cast<PointerPressReceiver*>(c.get())) return true;
    }
    return false;
}

GameObject* HandlerOf(GameObject* hit) {
    // The canvas object is itself checked for receivers before the climb stops there, so a press
    // never reaches a handler above its canvas.
    for (GameObject* o = hit; o; o = o->transform().Parent() ? &o->transform().Parent()->object() : nullptr) {
        if (HasReceiver(*o)) return o;
        if (o->GetComponent<Canvas>()) break;
    }
    return nullptr;
}

/// Calls `call` on every enabled component of `o` that implements R; index loop because a handler
/// may add components.
template <class R, class F>
void Deliver(GameObject& o, F call) {
    // The size is read again on each pass, so components added by a handler are reached too. The
    // enabled check comes right before the call, so a handler can switch off a later receiver.
    for (std::size_t i = 0; i < o.Components().size(); ++i) {
        Component* c = o.Components()[i].get();
        if (!c->IsActiveAndEnabled()) continue;
        if (auto* receiver = dynamic_cast<R*>(c)) call(*receiver);
    }
}

// Reads g_canvas, so it has to run before the caller clears that reference. Without a canvas the
// canvas position falls back to screen pixels.
PointerEventData EventAt(Vec2 screenPosition, Vec2 pressPosition) {
    PointerEventData e;
    e.screenPosition = screenPosition;
    e.pressScreenPosition = pressPosition;
    e.canvas = g_canvas.Get();
    e.canvasPosition = e.canvas ? e.canvas->ScreenToCanvas(screenPosition) : screenPosition;
    return e;
}

void SortCanvases() {
    // Insertion sort, stable and allocation-free: higher order first, later created first on ties.
    for (std::size_t i = 1; i < g_canvases.size(); ++i) {
        Canvas* c = g_canvases[i];
        std::size_t j = i;
        // The `<=` puts a later found canvas ahead of an equal one: A(0), B(5), C(5) end up as C,
        // B, A.
        while (j > 0 && g_canvases[j - 1]->SortOrder() <= c->SortOrder()) {
            g_canvases[j] = g_canvases[j - 1];
            --j;
        }
        g_canvases[j] = c;
    }
}

}  // namespace

PointerRouter::Hit PointerRouter::Raycast(Vec2 screenPosition) {
    Hit hit;
    Scene* scene = Scene::Active();
    if (!scene) return hit;
    g_canvases.clear();
    scene->FindObjectsOfType(g_canvases);
    std::erase_if(g_canvases, [](Canvas* c) { return !c->Enabled(); });
    SortCanvases();
    for (Canvas* canvas : g_canvases) {
        const Vec2 point = canvas->ScreenToCanvas(screenPosition);
        GameObject* topmost = nullptr;
        Visit(canvas->object(), *canvas, {}, point, true, topmost);
        if (topmost) {
            hit.object = topmost;
            hit.canvas = canvas;
            hit.canvasPosition = point;
            break;
        }
    }
    // Drops the raw canvas pointers so none outlive this call; the vector keeps its capacity.
    g_canvases.clear();
    return hit;
}

bool PointerRouter::IsOverUi(Vec2 screenPosition) { return Raycast(screenPosition).object != nullptr; }

GameObject* PointerRouter::PressedObject() { return _pressed ? g_target.Get() : nullptr; }

void PointerRouter::PointerDown(Vec2 screenPosition) {
    if (_pressed) Cancel();
    const Hit hit = Raycast(screenPosition);
    GameObject* target = hit.object ? HandlerOf(hit.object) : nullptr;
    // The press is recorded before any handler runs, so a handler that queries or cancels it sees
    // the new press. A hit without a handler still counts as a press on the UI.
    _pressed = true;
    _pressOnUi = hit.object != nullptr;
    _pressScreenPosition = screenPosition;
    g_target = target;
    g_canvas = hit.canvas;
    InputField::ReleaseFocusUnlessOn(target);
    if (!target) return;
    const PointerEventData e = EventAt(screenPosition, _pressScreenPosition);
    Deliver<PointerPressReceiver>(*target, [&](PointerPressReceiver& r) { r.OnPointerDown(e); });
}

void PointerRouter::PointerMove(Vec2 screenPosition) {
    if (!_pressed) return;
    GameObject* target = g_target.Get();
    // An inactive target misses this drag but the press stays held, so drags resume if it becomes
    // active again.
    if (!target || !target->ActiveInHierarchy()) return;
    const PointerEventData e = EventAt(screenPosition, _pressScreenPosition);
    Deliver<PointerPressReceiver>(*target, [&](PointerPressReceiver& r) { r.OnDrag(e); });
}

void PointerRouter::PointerUp(Vec2 screenPosition) {
    if (!_pressed) return;
    // State is cleared before the handlers run: one that calls Cancel finds nothing to cancel, and
    // one that starts a new press does not have it wiped afterwards.
    _pressed = false;
    _pressOnUi = false;
    GameObject* target = g_target.Get();
    const PointerEventData e = EventAt(screenPosition, _pressScreenPosition);
    g_target = nullptr;
    g_canvas = nullptr;
    if (!target || !target->ActiveInHierarchy()) return;
    Deliver<PointerPressReceiver>(*target, [&](PointerPressReceiver& r) { r.OnPointerUp(e); });
    // The up handler may have moved or hidden things: the click is decided on the UI as it is now.
    const Hit hit = Raycast(screenPosition);
    // Handlers are compared, not hit objects, so pressing a button's label and releasing on its
    // icon still clicks the button.
    if (!hit.object || HandlerOf(hit.object) != target || !target->ActiveInHierarchy()) return;
    Deliver<PointerClickReceiver>(*target, [&](PointerClickReceiver& r) { r.OnPointerClick(e); });
}

void PointerRouter::Cancel() {
    if (!_pressed) return;
    _pressed = false;
    _pressOnUi = false;
    GameObject* target = g_target.Get();
    // No release position is known here, so the event reports the press position as the current
    // one.
    const PointerEventData e = EventAt(_pressScreenPosition, _pressScreenPosition);
    g_target = nullptr;
    g_canvas = nullptr;
    if (target && target->ActiveInHierarchy())
        Deliver<PointerPressReceiver>(*target, [&](PointerPressReceiver& r) { r.OnPointerUp(e); });
}

// Unlike Cancel, this sends no OnPointerUp.
void PointerRouter::Reset() {
    _pressed = false;
    _pressOnUi = false;
    _pressScreenPosition = {};
    g_target = nullptr;
    g_canvas = nullptr;
}

}  // namespace engine::ui
