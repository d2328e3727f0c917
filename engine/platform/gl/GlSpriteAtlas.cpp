/*
 * Packs images into shared texture pages and hands out the region each one occupies. A request
 * goes first to the map of known regions; on a miss the image is decoded, wrapped in a border, put
 * on a shelf of the newest page and uploaded level by level, and its region is remembered. Images
 * that fail to decode or don't fit a page get a region covering a whole texture of the cache,
 * which keeps ownership of it. Preloading fills the same map in bulk, with decoding spread over
 * threads while all GL calls stay on the calling one.
 */
#include "engine/platform/gl/GlSpriteAtlas.hpp"

#include <GLES3/gl3.h>
#include <stb/stb_image.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <memory>
#include <thread>

#include "engine/content/Content.hpp"
#include "engine/diagnostics/Log.hpp"
#include "engine/platform/gl/GlTextureCache.hpp"
#include "engine/render/ImageHalving.hpp"

namespace engine {

GlSpriteAtlas::GlSpriteAtlas(GlTextureCache& cache, const SliceTable& slices) : _cache(cache), _slices(slices) {}

GlSpriteAtlas::~GlSpriteAtlas() {
    // Only the pages are deleted here; regions of oversized or unreadable images refer to textures
    // the cache deletes.
    for (Page& page : _pages) glDeleteTextures(1, &page.texture);
}

// The returned reference points into _pages, so the next call may invalidate it when the vector
// grows.
GlSpriteAtlas::Page& GlSpriteAtlas::NewPage() {
    Page page;
    glGenTextures(1, &page.texture);
    glBindTexture(GL_TEXTURE_2D, page.texture);
    // Only the sprites' cells are ever sampled: the rest of the page may stay undefined.
    glTexStorage2D(GL_TEXTURE_2D, kMipLevels + 1, GL_RGBA8, kPageSize, kPageSize);
    // Storage holds levels 0 to kMipLevels, and sampling is capped at the last of them.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, kMipLevels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    _pages.push_back(std::move(page));
    return _pages.back();
}

// Shelf packing: a shelf is a horizontal strip filled from left to right, its x being the next
// free column. On false the page, x and y are unchanged.
bool GlSpriteAtlas::Place(Page& page, int width, int height, int& x, int& y) {
    for (Shelf& shelf : page.shelves) {
        // A cell must fill at least three quarters of the shelf's height, which limits the waste
        // above short sprites. A shelf 160 high takes cells of 128, 144 or 160; one of 112 gives
        // 448 < 480 and goes elsewhere.
        if (height <= shelf.height && height * 4 >= shelf.height * 3 && shelf.x + width <= kPageSize) {
            x = shelf.x;
            y = shelf.y;
            shelf.x += width;
            return true;
        }
    }
    const int top = page.shelves.empty() ? 0 : page.shelves.back().y + page.shelves.back().height;
    if (top + height > kPageSize) return false;
    // The new shelf's x starts at width because this first cell already takes columns 0 to width -
    // 1.
    page.shelves.push_back({top, height, width});
    x = 0;
    y = top;
    return true;
}

ImageRegion GlSpriteAtlas::Load(const std::string& contentPath) {
    std::vector<unsigned char> rgba;
    std::string error;
    int width = 0;
    int height = 0;
    // A failed Decode may leave the sizes from the image's header behind; zeroing them sends Place
    // to the texture cache.
    if (!GlTextureCache::Decode(contentPath, rgba, width, height, error)) width = height = 0;
    return Place(contentPath, rgba, width, height);
}

ImageRegion GlSpriteAtlas::Place(const std::string& contentPath, const std::vector<unsigned char>& rgba, int width,
                                 int height) {
    const int outer = 2 * kPadding;
    // With 16 pixels of border on both sides, the largest side that fits a 2048 page is 2016.
    if (width <= 0 || height <= 0 || width + outer > kPageSize || height + outer > kPageSize) {
        // The texture cache logs what is wrong, or draws a large image from a texture of its own.
        const GlTexture& texture = _cache.Get(contentPath);
        return {texture.id, texture.width, texture.height, {0, 0}, {1, 1}, texture.slices, texture.opaque};
    }
    // Whole cells of the placement grid, so every sprite starts on it.
    const int paddedWidth = (width + outer + kPadding - 1) / kPadding * kPadding;
    // Rounds up to a multiple of 16: a side of 100 becomes 132 with its borders, then 144, leaving
    // 28 pixels on the far side instead of 16.
    const int paddedHeight = (height + outer + kPadding - 1) / kPadding * kPadding;
    int x = 0;
    int y = 0;
    // Only the newest page is tried; space left on earlier pages is not revisited.
    Page* page = _pages.empty() ? &NewPage() : &_pages.back();
    if (!Place(*page, paddedWidth, paddedHeight, x, y)) {
        // The pointer is taken anew because adding a page can move the others. The second Place
        // cannot fail: a padded cell is at most kPageSize a side and the page is empty.
        page = &NewPage();
        Place(*page, paddedWidth, paddedHeight, x, y);
    }
    // The image with its edge pixels repeated out into the border: a row of the image with its first
    // and last pixel repeated sideways, and rows above and below the image copies of its edge rows.
    _padded.resize(static_cast<std::size_t>(paddedWidth) * paddedHeight * 4);
    unsigned char* padded = _padded.data();
    const std::size_t rowBytes = static_cast<std::size_t>(paddedWidth) * 4;
    // Maps a cell row to the image row it shows. For a height of 20 the cell has 64 rows: 0 to 16
    // show row 0, 17 shows row 1, and 35 to 63 show row 19.
    const auto sourceRow = [&](int row) { return std::clamp(row - kPadding, 0, height - 1); };
    for (int row = 0; row < paddedHeight; ++row) {
        unsigned char* to = padded + static_cast<std::size_t>(row) * rowBytes;
        // A row showing the same image row as the one above is copied whole, side borders
        // included.
        if (row > 0 && sourceRow(row) == sourceRow(row - 1)) {
            std::memcpy(to, to - rowBytes, rowBytes);
            continue;
        }
        const unsigned char* from = rgba.data() + static_cast<std::size_t>(sourceRow(row)) * width * 4;
        std::memcpy(to + kPadding * 4, from, static_cast<std::size_t>(width) * 4);
        for (int column = 0; column < kPadding; ++column) std::memcpy(to + column * 4, from, 4);
        const unsigned char* last = from + static_cast<std::size_t>(width - 1) * 4;
        for (int column = kPadding + width; column < paddedWidth; ++column) std::memcpy(to + column * 4, last, 4);
    }
    glBindTexture(GL_TEXTURE_2D, page->texture);
    // Unpack settings belong to the context and may hold another upload's values; these describe
    // tightly packed rows.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    // Each level of the cell on its own (a 2 × 2 box filter, as the GPU's own mipmaps), so adding a
    // sprite never recomputes the page.
    int levelWidth = paddedWidth;
    int levelHeight = paddedHeight;
    for (int level = 0;; ++level) {
        // Position and size are multiples of 16, so they divide exactly down to level 4: a cell 64
        // wide at x 144 ends as 4 wide at x 9.
        glTexSubImage2D(GL_TEXTURE_2D, level, x >> level, y >> level, levelWidth, levelHeight, GL_RGBA,
                        GL_UNSIGNED_BYTE, padded);
        if (level == kMipLevels) break;
        // Halving overwrites the buffer in place, so a level has to be uploaded before the next is
        // made.
        HalveImage(padded, levelWidth, levelHeight, padded, Halving::RoundedMean);
        levelWidth /= 2;
        levelHeight /= 2;
    }
    ++_placed;
    const float size = static_cast<float>(kPageSize);
    ImageRegion region;
    region.texture = page->texture;
    region.width = width;
    region.height = height;
    // The coordinates leave out the border: an image 100 wide in a cell at x 144 spans 160 / 2048
    // to 260 / 2048.
    region.uvMin = {static_cast<float>(x + kPadding) / size, static_cast<float>(y + kPadding) / size};
    region.uvMax = {static_cast<float>(x + kPadding + width) / size, static_cast<float>(y + kPadding + height) / size};
    region.slices = _slices.Find(contentPath);
    region.opaque = GlTextureCache::Opaque(rgba);
    return region;
}

void GlSpriteAtlas::Preload(const std::string& contentFolder) {
    if (contentFolder.empty()) return;
    struct Image {
        std::string path;
        int height = 0;  // from the file's header, for the order
        std::vector<unsigned char> rgba;
        int width = 0;
        bool ok = false;
        std::atomic<bool> decoded{false};
    };
    std::vector<std::unique_ptr<Image>> images;
    std::error_code ec;
    const std::filesystem::path folder = Content::Resolve(contentFolder);
    // With the error code, a folder that cannot be opened yields an empty range instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".png") continue;
        int width = 0;
        int height = 0;
        int channels = 0;
        if (!stbi_info(entry.path().c_str(), &width, &height, &channels)) continue;
        auto image = std::make_unique<Image>();
        // This string becomes the key in _regions, so Get finds the image only when asked with the
        // same spelling.
        image->path = contentFolder + "/" + entry.path().filename().string();
        image->height = height;
        images.push_back(std::move(image));
    }
    std::sort(images.begin(), images.end(), [](const auto& a, const auto& b) {
        // Falling heights let neighbours in the order share shelves. The path breaks ties because
        // directory order is unspecified and would otherwise change the layout.
        return a->height != b->height ? a->height > b->height : a->path < b->path;
    });

    const auto decode = [](Image& image) {
        std::string error;
        int height = 0;
        image.ok = GlTextureCache::Decode(image.path, image.rgba, image.width, height, error);
        // Set last: once the placing thread sees the flag, the pixels, sizes and ok written before
        // it are visible too.
        image.decoded.store(true);
        image.decoded.notify_one();
    };
    // Helper threads decode in placement order while this one places each image as it is ready.
    std::vector<std::thread> threads;
    struct Joiner {
        std::vector<std::thread>& threads;
        ~Joiner() {
            for (std::thread& t : threads) t.join();
        }
    } joiner{threads};  // before the images go, whatever happens
#ifndef __EMSCRIPTEN__  // the browser build has no threads: it decodes each image as it places it
    std::atomic<std::size_t> next{0};
    const auto decodeNext = [&images, &next, &decode] {
        for (std::size_t i = next++; i < images.size(); i = next++) decode(*images[i]);
    };
    // hardware_concurrency may return 0, which the max turns into one helper; 4 cores give 3, and
    // more cores still give 3.
    const unsigned helpers = std::min(std::max(std::thread::hardware_concurrency(), 2u) - 1, kDecodeThreads);
    for (unsigned t = 0; t < helpers && t < images.size(); ++t) threads.emplace_back(decodeNext);
#endif
    for (const auto& image : images) {
        if (threads.empty())
            decode(*image);
        else
            image->decoded.wait(false);
        // A failed image gets no entry, so a later Get tries it again and ends at the cache, which
        // logs the error.
        if (!image->ok || _regions.find(image->path) != _regions.end()) continue;
        const ImageRegion region = Place(image->path, image->rgba, image->width, image->height);
        _regions.emplace(image->path, region);
        image->rgba = {};
    }
}

const ImageRegion& GlSpriteAtlas::Get(std::string_view contentPath) {
    if (auto it = _regions.find(contentPath); it != _regions.end()) return it->second;
    std::string path(contentPath);
    ImageRegion region = Load(path);
    // Fallback regions are stored as well, so an unreadable image is not decoded again on the next
    // request.
    return _regions.emplace(std::move(path), region).first->second;
}

}  // namespace engine
