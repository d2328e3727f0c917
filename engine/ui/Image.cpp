/*
 * Stores an image's named material values in a small vector searched linearly by name, and
 * registers the image with the scene's draw lists from OnEnable until OnDisable.
 */
#include "engine/ui/Image.hpp"

#include <algorithm>
#include "engine/core/Scene.hpp"
#include "engine/render/DrawLists.hpp"

namespace engine::ui {

// A repeated name is overwritten in place, so the list holds each name once. A new name is
// appended, which may grow the vector and invalidate references into Floats().
void Image::SetFloat(std::string_view name, float value) {
    auto it = std::find_if(_floats.begin(), _floats.end(), [&](const auto& p) { return p.first == name; });
    if (it != _floats.end())
        it->second = value;
    else
        _floats.emplace_back(std::string(name), value);
}

float Image::GetFloat(std::string_view name, float defaultValue) const {
    auto it = std::find_if(_floats.begin(), _floats.end(), [&](const auto& p) { return p.first == name; });
    return it != _floats.end() ? it->second : defaultValue;
}

bool Image::HasFloat(std::string_view name) const {
    return std::any_of(_floats.begin(), _floats.end(), [&](const auto& p) { return p.first == name; });
}

void Image::OnCreate() {
    // A material image's values are set mid-run (a gauge filling): their room is made now.
    if (!_material.empty()) _floats.reserve(kMaterialValueRoom);
}

void Image::OnEnable() {
    DrawLists::Of(scene()).AddGraphic(&object(), this, SceneOrder(), DrawLists::UiNode::Kind::Image);
}

void Image::OnDisable() { DrawLists::Of(scene()).RemoveGraphic(&object(), this); }

}  // namespace engine::ui
