/*
 * Packs small images into shared texture pages so that sprites can be drawn without changing
 * texture. Get answers from the stored regions or has Load decode the image, find it a cell with
 * Place and upload it with its mipmaps. Images that fail to decode or are too big for a page get a
 * region of the texture cache's own texture instead. Preload runs a whole folder through Get, in
 * an order that packs well.
 */
#include "engine/platform/GlSpriteAtlas.hpp"

#include <GLES3/gl3.h>
#include <stb/stb_image.h>

#include <algorithm>
#include <filesystem>

#include "engine/Content.hpp"
#include "engine/Log.hpp"
#include "engine/platform/GlTextureCache.hpp"

namespace engine {

GlSpriteAtlas::GlSpriteAtlas(GlTextureCache& cache, const SliceTable& slices) : _cache(cache), _slices(slices) {}

GlSpriteAtlas::~GlSpriteAtlas() {
    for (Page& page : _pages) glDeleteTextures(1, &page.texture);
}

GlSpriteAtlas::Page& GlSpriteAtlas::NewPage() {
    Page page;
    glGenTextures(1, &page.texture);
    glBindTexture(GL_TEXTURE_2D, page.texture);
    // Only the sprites' cells are ever sampled: the rest of the page may stay undefined.
    glTexStorage2D(GL_TEXTURE_2D, kMipLevels + 1, GL_RGBA8, kPageSize, kPageSize);
    // Sampling stops at the last level that Load fills.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, kMipLevels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    _pages.push_back(std::move(page));
    return _pages.back();
}

// Finds room for a cell in rows called shelves, filled left to right and stacked from y = 0 up. On
// false, x and y are untouched and the page is unchanged.
bool GlSpriteAtlas::Place(Page& page, int width, int height, int& x, int& y) {
    for (Shelf& shelf : page.shelves) {
        // A cell must fill at least three quarters of the shelf's height: a shelf of 64 takes
        // heights 48 to 64, while 40 starts a new shelf rather than waste the space above it.
        if (height <= shelf.height && height * 4 >= shelf.height * 3 && shelf.x + width <= kPageSize) {
            x = shelf.x;
            y = shelf.y;
            shelf.x += width;
            return true;
        }
    }
    const int top = page.shelves.empty() ? 0 : page.shelves.back().y + page.shelves.back().height;
    // Only the height is tested for a new shelf; Load has already turned away images too wide for
    // a page.
    if (top + height > kPageSize) return false;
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
    const int outer = 2 * kPadding;
    if (!GlTextureCache::Decode(contentPath, rgba, width, height, error) || width + outer > kPageSize ||
        height + outer > kPageSize) {
        // The texture cache logs what is wrong, or draws a large image from a texture of its own.
        const GlTexture& texture = _cache.Get(contentPath);
        return {texture.id, texture.width, texture.height, {0, 0}, {1, 1}, texture.slices, texture.opaque};
    }
    // Whole cells of the placement grid, so every sprite starts on it.
    const int paddedWidth = (width + outer + kPadding - 1) / kPadding * kPadding;
    // Rounds up to a multiple of kPadding: if that were 8, a height of 50 would give 66 with both
    // borders and then 72.
    const int paddedHeight = (height + outer + kPadding - 1) / kPadding * kPadding;
    int x = 0;
    int y = 0;
    // Only the newest page is tried, so space left on earlier pages is not used again.
    Page* page = _pages.empty() ? &NewPage() : &_pages.back();
    if (!Place(*page, paddedWidth, paddedHeight, x, y)) {
        page = &NewPage();
        Place(*page, paddedWidth, paddedHeight, x, y);
    }
    // The image with its edge pixels repeated out into the border.
    std::vector<unsigned char> padded(static_cast<std::size_t>(paddedWidth) * paddedHeight * 4);
    for (int row = 0; row < paddedHeight; ++row) {
        // Rows beyond the bottom border, added by the rounding, repeat the last image row too.
        const int sourceRow = std::clamp(row - kPadding, 0, height - 1);  // the edge, repeated
        for (int column = 0; column < paddedWidth; ++column) {
            const int sourceColumn = std::clamp(column - kPadding, 0, width - 1);
            const unsigned char* from = rgba.data() + (static_cast<std::size_t>(sourceRow) * width + sourceColumn) * 4;
            unsigned char* to = padded.data() + (static_cast<std::size_t>(row) * paddedWidth + column) * 4;
            for (int c = 0; c < 4; ++c) to[c] = from[c];
        }
    }
    glBindTexture(GL_TEXTURE_2D, page->texture);
    // The pixels are tightly packed; a row length left over from another upload would skew the
    // image.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    // Each level of the cell on its own (a 2 × 2 box filter, as the GPU's own mipmaps), so adding a
    // sprite never recomputes the page.
    int levelWidth = paddedWidth;
    int levelHeight = paddedHeight;
    for (int level = 0;; ++level) {
        // The shifts and halvings come out exact only while kPadding is a multiple of 1 <<
        // kMipLevels; otherwise a cell's smaller levels would drift from its place.
        glTexSubImage2D(GL_TEXTURE_2D, level, x >> level, y >> level, levelWidth, levelHeight, GL_RGBA,
                        GL_UNSIGNED_BYTE, padded.data());
        if (level == kMipLevels) break;
        const int nextWidth = levelWidth / 2;
        const int nextHeight = levelHeight / 2;
        for (int row = 0; row < nextHeight; ++row)
            for (int column = 0; column < nextWidth; ++column)
                for (int c = 0; c < 4; ++c) {
                    const auto at = [&](int r, int k) {
                        return static_cast<unsigned>(padded[(static_cast<std::size_t>(r) * levelWidth + k) * 4 + c]);
                    };
                    const unsigned sum = at(2 * row, 2 * column) + at(2 * row, 2 * column + 1) +
                                         at(2 * row + 1, 2 * column) + at(2 * row + 1, 2 * column + 1);
                    // Halves the image in place: the write position never passes texels still to
                    // be read, as each result lies at or before its own sources. Adding 2 rounds
                    // to nearest, so 10, 11, 11, 11 sum to 43 and give 11, not 10.
                    padded[(static_cast<std::size_t>(row) * nextWidth + column) * 4 + c] =
                        static_cast<unsigned char>((sum + 2) / 4);
                }
        levelWidth = nextWidth;
        levelHeight = nextHeight;
    }
    ++_placed;
    const float size = static_cast<float>(kPageSize);
    ImageRegion region;
    region.texture = page->texture;
    region.width = width;
    region.height = height;
    // The region covers the image without its border, which is there for filtering to read past
    // the edges.
    region.uvMin = {static_cast<float>(x + kPadding) / size, static_cast<float>(y + kPadding) / size};
    region.uvMax = {static_cast<float>(x + kPadding + width) / size, static_cast<float>(y + kPadding + height) / size};
    region.slices = _slices.Find(contentPath);
    region.opaque = GlTextureCache::Opaque(rgba);
    return region;
}

void GlSpriteAtlas::Preload(const std::string& contentFolder) {
    if (contentFolder.empty()) return;
    struct Candidate {
        std::string path;
        int height;
    };
    std::vector<Candidate> candidates;
    std::error_code ec;
    const std::filesystem::path folder = Content::Resolve(contentFolder);
    // With the error code passed, a folder that can't be opened gives an empty loop instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".png") continue;
        int width = 0;
        int height = 0;
        int channels = 0;
        // Reads just the image's header, enough to sort by height before anything is decoded.
        if (!stbi_info(entry.path().c_str(), &width, &height, &channels)) continue;
        // The path is built from contentFolder as given, so later Get calls must spell it the same
        // way to find the stored region.
        candidates.push_back({contentFolder + "/" + entry.path().filename().string(), height});
    }
    // Tallest first, so each shelf is opened by its highest cell and similar heights follow.
    // Directory order is unspecified; the path breaks ties to keep the layout repeatable.
    std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        return a.height != b.height ? a.height > b.height : a.path < b.path;
    });
    for (const Candidate& c : candidates) Get(c.path);
}

const ImageRegion& GlSpriteAtlas::Get(std::string_view contentPath) {
    if (auto it = _regions.find(contentPath); it != _regions.end()) return it->second;
    std::string path(contentPath);
    ImageRegion region = Load(path);
    // The fallback region of a failed or oversized image is stored as well, so Load is not
    // repeated for that path.
    return _regions.emplace(std::move(path), region).first->second;
}

}  // namespace engine
