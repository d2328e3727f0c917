// What a scene can show, gathered once when it loads so the renderer can load it before the first
// frame that needs it: the images of its sprites and UI images and the sizes its labels rest at on
// the current screen. Objects that are inactive count too (menus and the summary wait hidden).
// The views point into the scene's components: use the list before the scene changes.
#pragma once

#include <string_view>
#include <vector>

namespace engine {

class Material;
class Scene;

struct PreloadList {
    struct WorldSprite {
        std::string_view image;              ///< content path
        const Material* material = nullptr;  ///< the material it is drawn with, null for the plain sprite
    };
    struct UiImage {
        std::string_view image;
        bool ownMaterial = false;  ///< drawn with a material of its own
    };

    std::vector<WorldSprite> worldSprites;
    std::vector<UiImage> uiImages;
    /// Each label's font size times its canvas's scale (labels outside a canvas are left out).
    std::vector<float> labelPixelsPerEm;

    static PreloadList Of(const Scene& scene);
};

}  // namespace engine
