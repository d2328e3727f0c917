/*
 * Walks the live scene and reports its UI as JSON. DescribeUiTree goes through the scene's
 * canvases and hands each active one to Describe, which recurses through the children and appends
 * to a single flat array per canvas; the hierarchy survives only in the slash-separated paths. Ink
 * works out where a label's text block lies from the label's alignment and preferred size.
 */
#include "engine/ui/UiTree.hpp"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/render/DrawLists.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/RectTransform.hpp"

namespace engine::ui {
namespace {

Json Corners(const Rect& r) { return Json::array({r.min.x, r.min.y, r.max.x, r.max.y}); }

/// The block the label's text takes inside its layout rectangle, in canvas units.
Rect Ink(const Label& label, const RectTransform& rect) {
    const Rect box = rect.LayoutRect();
    // A wrapping label may prefer more width than its box, so it is capped: 300 wanted in a box of
    // 200 gives 200. Without wrapping the 300 stays, and centred text sticks out by 50 on each
    // side.
    const float w = label.Wrap() ? std::min(label.PreferredWidth(), box.Size().x) : label.PreferredWidth();
    const float h = label.PreferredHeight();
    float x = box.Center().x - w / 2;
    if (label.HorizontalAlign() == HorizontalAlignment::Left) x = box.min.x;
    if (label.HorizontalAlign() == HorizontalAlignment::Right) x = box.max.x - w;
    float y = box.Center().y - h / 2;
    if (label.VerticalAlign() == VerticalAlignment::Top) y = box.max.y - h;
    if (label.VerticalAlign() == VerticalAlignment::Bottom) y = box.min.y;
    const Vec2 a = rect.LayoutToCanvas({x, y});
    const Vec2 b = rect.LayoutToCanvas({x + w, y + h});
    // Negative scales or a half turn can swap the two corners, so they are sorted again into min
    // and max.
    return {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
}

// Describes the children of the object, not the object itself. An object without a RectTransform
// adds no element, but its name still enters the path and its children are still visited.
void Describe(const GameObject& object, const std::string& path, Json& out) {
    for (const Transform* child : object.transform().Children()) {
        const GameObject& o = child->object();
        // Skipping an inactive object drops its whole subtree. ActiveSelf is enough because the
        // canvas was checked through its hierarchy and each level below is checked here.
        if (!o.ActiveSelf() || o.GetComponent<Canvas>()) continue;  // a nested canvas is a root of its own
        const std::string at = path.empty() ? o.Name() : path + "/" + o.Name();
        if (const auto* rect = o.GetComponent<RectTransform>()) {
            const Rect bounds = rect->CanvasBounds();
            const auto* graphic = o.GetComponent<Graphic>();
            const auto* label = o.GetComponent<Label>();
            bool drawn = graphic && graphic->Enabled() && graphic->DrawColor().a > 0.01f && bounds.Size().x > 0.01f &&
                         bounds.Size().y > 0.01f;
            // The graphic can be enabled and opaque, yet an empty label shows nothing.
            if (label && label->Text().empty()) drawn = false;
            Json element = {{"path", at}, {"rect", Corners(bounds)}, {"drawn", drawn}};
            if (o.GetComponent<Button>()) element["button"] = true;
            if (label && !label->Text().empty()) {
                const Rect box = rect->LayoutRect();
                constexpr float kSlack = 0.5f;  // canvas units of rounding
                element["text"] = label->Text();
                const Color c = label->DrawColor();
                element["color"] = Json::array({c.r, c.g, c.b, c.a});
                element["ink"] = Corners(Ink(*label, *rect));
                // With the slack, text 200.4 wide fits a box of 200 and text 200.6 wide does not.
                // Width is not tested for a wrapping label.
                element["fits"] = (label->Wrap() || label->PreferredWidth() <= box.Size().x + kSlack) &&
                                  label->PreferredHeight() <= box.Size().y + kSlack;
            }
            // Added before the recursion, so a parent precedes its descendants in the array.
            out.push_back(std::move(element));
        }
        Describe(o, at, out);
    }
}

}  // namespace

Json DescribeUiTree(Scene& scene) {
    Json canvases = Json::array();
    for (Canvas* canvas : DrawLists::Of(scene).canvases.Items()) {
        if (!canvas->object().ActiveInHierarchy()) continue;
        Json elements = Json::array();
        // Paths start with the canvas's own name, while the canvas object gets no element of its
        // own.
        Describe(canvas->object(), canvas->object().Name(), elements);
        canvases.push_back({{"name", canvas->object().Name()},
                            {"size", Json::array({canvas->Size().x, canvas->Size().y})},
                            {"scale", canvas->Scale()},
                            {"safe", Corners(canvas->SafeRect())},
                            {"elements", std::move(elements)}});
    }
    return {{"canvases", std::move(canvases)}};
}

}  // namespace engine::ui
