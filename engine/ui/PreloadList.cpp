/*
 * Collects what a scene's sprites, UI images and labels will need from the renderer, in three
 * passes over its components, with inactive ones included. Entries are not merged, so an image
 * used twice is listed twice.
 */
#include "engine/ui/PreloadList.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/render/MaterialAsset.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Label.hpp"

namespace engine {

PreloadList PreloadList::Of(const Scene& scene) {
    PreloadList list;
    std::vector<SpriteRenderer*> sprites;
    scene.FindObjectsOfType(sprites, true);
    for (const SpriteRenderer* sprite : sprites)
        if (!sprite->Sprite().empty())
            list.worldSprites.push_back(
                {sprite->Sprite(), sprite->SharedMaterial() ? &sprite->SharedMaterial()->Prototype() : nullptr});

    std::vector<ui::Image*> images;
    scene.FindObjectsOfType(images, true);
    for (const ui::Image* image : images)
        if (!image->Sprite().empty()) list.uiImages.push_back({image->Sprite(), !image->MaterialPath().empty()});

    std::vector<ui::Label*> labels;
    scene.FindObjectsOfType(labels, true);
    for (const ui::Label* label : labels) {
        const ui::Canvas* canvas = nullptr;
        // Starts at the label's own object and stops at the nearest canvas above it. A font size
        // of 20 under a canvas scale of 1.5 gives 30 pixels per em.
        for (const Transform* t = &label->transform(); t && !canvas; t = t->Parent())
            canvas = t->object().GetComponent<ui::Canvas>();
        if (canvas) list.labelPixelsPerEm.push_back(label->FontSize() * canvas->Scale());
    }
    return list;
}

}  // namespace engine
