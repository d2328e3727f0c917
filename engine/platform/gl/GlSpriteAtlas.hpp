// The content's sprites packed into a few large texture pages, so sprites and UI images that share
// a page and a program are drawn together in one call.
//
// The content's sprite folder is packed at start (Preload); any other image is decoded
// (premultiplied, as every texture) and placed on a page the first time it is asked for, the
// page's copy on the GPU updated in place, each mipmap level of its cell on its own. Each sprite is surrounded by a
// border of its own edge pixels, wide enough that filtering and the first mipmap levels never read a neighbour, so a
// sprite looks as it does in a texture of its own with clamped edges. An image too large for a page, or one that cannot
// be read, is drawn from the texture cache instead (white when unreadable, with one error line). Needs the GL context
// that was current at construction.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/core/StringMap.hpp"
#include "engine/ui/NineSlice.hpp"

namespace engine {

class GlTextureCache;

/// Where an image is: its texture, its part of it (u right, v down from the image's top row) and
/// its size in image pixels.
struct ImageRegion {
    unsigned texture = 0;
    int width = 0;
    int height = 0;
    Vec2 uvMin{0, 0};  ///< the image's top-left
    Vec2 uvMax{1, 1};  ///< its bottom-right
    const SliceBorders* slices = nullptr;
    bool opaque = false;  ///< every pixel of the image fully opaque

    /// A point of the image in 0..1 (v down) to the texture's coordinates.
    Vec2 Map(Vec2 uv) const { return {uvMin.x + (uvMax.x - uvMin.x) * uv.x, uvMin.y + (uvMax.y - uvMin.y) * uv.y}; }
};

class GlSpriteAtlas {
public:
    static constexpr int kPageSize = 2048;
    /// Mipmap levels kept beyond the full size: sprites drawn smaller than 1 / 2^kMipLevels of their
    /// size take the smallest.
    static constexpr int kMipLevels = 4;
    /// Border of repeated edge pixels around each sprite, and the grid sprites are placed on, so no
    /// mipmap level mixes two sprites.
    static constexpr int kPadding = 1 << kMipLevels;
    /// Most threads that decode the folder's images at start while this one places them.
    static constexpr unsigned kDecodeThreads = 3;

    /// `cache` must outlive the atlas; it also gives the 9-slice borders.
    GlSpriteAtlas(GlTextureCache& cache, const SliceTable& slices);
    ~GlSpriteAtlas();
    GlSpriteAtlas(const GlSpriteAtlas&) = delete;
    GlSpriteAtlas& operator=(const GlSpriteAtlas&) = delete;

    /// Places every PNG image of a content folder (largest first, so they pack tightly), before
    /// anything draws from the pages. Helper threads decode the images (most of the time this
    /// takes) while this one places each as it is ready, in a fixed order, so the pages come out
    /// the same every time. An empty name or a missing folder places nothing; images that cannot
    /// be read are left to Get.
    void Preload(const std::string& contentFolder);
    /// The region of a content image path; allocates nothing once the path was seen.
    const ImageRegion& Get(std::string_view contentPath);
    int Pages() const { return static_cast<int>(_pages.size()); }
    /// Sprites placed on pages so far.
    int Placed() const { return _placed; }

private:
    struct Shelf {
        int y = 0;
        int height = 0;
        int x = 0;
    };
    struct Page {
        unsigned texture = 0;
        std::vector<Shelf> shelves;
    };

    ImageRegion Load(const std::string& contentPath);
    /// Places decoded pixels (premultiplied RGBA, top row first) on a page.
    ImageRegion Place(const std::string& contentPath, const std::vector<unsigned char>& rgba, int width, int height);
    bool Place(Page& page, int width, int height, int& x, int& y);
    Page& NewPage();

    GlTextureCache& _cache;
    const SliceTable& _slices;
    std::vector<Page> _pages;
    std::vector<unsigned char> _padded;  // a cell being placed, kept for the next
    StringMap<ImageRegion> _regions;
    int _placed = 0;
};

}  // namespace engine
