/*
 * Keeps rasterised glyphs in one single-channel texture, packed on horizontal shelves, with a CPU
 * copy of the same size in _pixels. Find looks a glyph up by character and pixel size; on a miss
 * Insert rasterises it, Place finds it room, its pixels go into the copy, and Upload sends the
 * changed rows to the texture. When no room is left the atlas is marked full, and the next
 * BeginFrame empties it and renders the set stored by Prerender again. The GL calls need a current
 * context.
 */
#include "engine/platform/GlyphAtlas.hpp"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/Log.hpp"

namespace engine {

namespace {

// The size takes the low 16 bits and the character the bits above, so two pairs cannot collide:
// 'A' (0x41) at 32 pixels gives 0x410020.
std::uint64_t Key(char32_t codePoint, int pixelSize) {
    return (static_cast<std::uint64_t>(codePoint) << 16) | static_cast<std::uint64_t>(pixelSize & 0xFFFF);
}

}  // namespace

GlyphAtlas::GlyphAtlas(FreeTypeFont& font, const FontSettings& settings)
    : _font(font),
      _maxGlyphPixels(std::clamp(settings.maxGlyphPixels, 1, FreeTypeFont::kMaxPixelSize)),
      _width(settings.atlasWidth),
      _height(settings.atlasHeight),
      _maxHeight(settings.maxAtlasHeight),
      _growLimit(settings.maxAtlasHeight) {
    GLint maxTexture = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
    // If the query leaves zero, the settings are used as they are. Otherwise the width and both
    // heights are cut to what the driver accepts, and the starting height never exceeds the
    // maximum.
    if (maxTexture > 0) {
        _width = std::min(_width, static_cast<int>(maxTexture));
        _maxHeight = std::min(_maxHeight, static_cast<int>(maxTexture));
        _height = std::min(_height, _maxHeight);
        _growLimit = _maxHeight;
    }
    _pixels.assign(static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height), 0);
    glGenTextures(1, &_texture);
    AllocateTexture();
}

GlyphAtlas::~GlyphAtlas() {
    if (_texture) glDeleteTextures(1, &_texture);
}

void GlyphAtlas::AllocateTexture() {
    glBindTexture(GL_TEXTURE_2D, _texture);
    // Rows are tightly packed bytes, so the default alignment of 4 would skew the image whenever
    // the width is not a multiple of 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, _width, _height, 0, GL_RED, GL_UNSIGNED_BYTE, _pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    ++_allocations;
    _dirtyTop = _dirtyBottom = 0;  // the whole copy went up
}

void GlyphAtlas::Upload() {
    if (_dirtyBottom <= _dirtyTop) return;
    glBindTexture(GL_TEXTURE_2D, _texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    // Whole rows are sent, from _dirtyTop up to but not including _dirtyBottom; the row length
    // then equals the atlas width and the source needs only a start offset.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, _dirtyTop, _width, _dirtyBottom - _dirtyTop, GL_RED, GL_UNSIGNED_BYTE,
                    _pixels.data() + static_cast<std::size_t>(_dirtyTop) * static_cast<std::size_t>(_width));
    _dirtyTop = _dirtyBottom = 0;
    ++_uploads;
}

// Pointers that Find returned earlier point into _glyphs and are dead after this. The height
// reached by growing is kept.
void GlyphAtlas::Clear() {
    _glyphs.clear();
    _shelves.clear();
    std::fill(_pixels.begin(), _pixels.end(), static_cast<unsigned char>(0));
    glBindTexture(GL_TEXTURE_2D, _texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    // The zeros must reach the texture too: later uploads skip the padding rows, where old ink
    // would otherwise stay and bleed in through linear filtering.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, _width, _height, GL_RED, GL_UNSIGNED_BYTE, _pixels.data());
    _dirtyTop = _dirtyBottom = 0;
}

void GlyphAtlas::BeginFrame() {
    // The reset waits for a frame boundary, because emptying the atlas in mid-frame would move
    // glyphs whose positions that frame already uses.
    if (!_full) return;
    _full = false;
    ++_resets;
    Log::Info("Glyph atlas full at " + std::to_string(_width) + "x" + std::to_string(_height) + ": starting over");
    Clear();
    RenderPrerequest();
}

std::size_t GlyphAtlas::Prerender(std::span<const char32_t> codePoints, std::span<const int> pixelSizes,
                                  int heightLimit) {
    // The request is copied, not just viewed, because BeginFrame renders it again after a reset.
    _aheadCodePoints.assign(codePoints.begin(), codePoints.end());
    _aheadSizes.assign(pixelSizes.begin(), pixelSizes.end());
    _aheadHeightLimit = heightLimit;
    // The layout measures these characters too: their advances are cached now, not in a frame.
    for (const char32_t c : codePoints) _font.Advance(c, 1.0f);
    RenderPrerequest();
    return _glyphs.size();
}

void GlyphAtlas::RenderPrerequest() {
    if (_aheadCodePoints.empty() || _aheadSizes.empty()) return;
    // Growth is held to the caller's limit only while the prepared set is rendered; line by line
    // the limit is put back below, so that Find may grow the atlas to its full height.
    _growLimit = std::min(_aheadHeightLimit, _maxHeight);
    for (const int size : _aheadSizes) {
        const int pixelSize = std::clamp(size, 1, _maxGlyphPixels);
        bool fits = true;
        for (const char32_t codePoint : _aheadCodePoints) {
            if (_glyphs.contains(Key(codePoint, pixelSize))) continue;
            const AtlasGlyph* placed = nullptr;
            if (!Insert(codePoint, pixelSize, placed)) {
                fits = false;
                // Running out of room ends the whole request without setting _full: sizes listed
                // first win, and what is left is rendered by Find when it is needed.
                break;
            }
        }
        if (!fits) break;
    }
    _growLimit = _maxHeight;
    Upload();
}

int GlyphAtlas::QuantizePixelSize(float pixelsPerEm) const {
    // Written as a negation so that NaN is caught along with zero and negative sizes.
    if (!(pixelsPerEm > 0.0f)) return 1;
    // Steps widen with size so that scaled text shares fewer bitmaps: 17.4 becomes 17, 30 becomes
    // 32 (7.5 rounds to 8, times 4), and 70 becomes 72.
    float q;
    if (pixelsPerEm <= 24.0f)
        q = std::round(pixelsPerEm);
    else if (pixelsPerEm <= 64.0f)
        q = std::round(pixelsPerEm / 4.0f) * 4.0f;
    else
        q = std::round(pixelsPerEm / 8.0f) * 8.0f;
    return std::clamp(static_cast<int>(q), 1, _maxGlyphPixels);
}

bool GlyphAtlas::Place(int width, int height, int& x, int& y) {
    // The first shelf that is tall enough without wasting much of its height, then a new shelf.
    for (Shelf& shelf : _shelves) {
        // A glyph must fill at least three quarters of the shelf: a shelf 20 high takes heights 15
        // to 20, while 14 goes elsewhere.
        if (height <= shelf.height && height * 4 >= shelf.height * 3 && shelf.x + width <= _width) {
            x = shelf.x;
            y = shelf.y;
            shelf.x += width;
            return true;
        }
    }
    const int top = _shelves.empty() ? 0 : _shelves.back().y + _shelves.back().height;
    while (top + height > _height)
        if (!Grow()) return false;
    _shelves.push_back({top, height, width});
    x = 0;
    y = top;
    return true;
}

bool GlyphAtlas::Grow() {
    const int next = std::min(_height * 2, _maxHeight);
    // Doubling stops at _maxHeight, but a step beyond _growLimit is refused rather than shortened:
    // from 512 with a limit of 800 nothing grows.
    if (next <= _height || next > _growLimit) return false;
    _height = next;
    // The width never changes here, so the new rows are appended at the end and the pixel
    // positions of placed glyphs stay valid.
    _pixels.resize(static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height), 0);
    AllocateTexture();
    return true;
}

const AtlasGlyph* GlyphAtlas::Find(char32_t codePoint, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, _maxGlyphPixels);
    if (auto it = _glyphs.find(Key(codePoint, pixelSize)); it != _glyphs.end())
        return it->second.width > 0 ? &it->second : nullptr;
    // Once full, cached glyphs are still found but new ones are skipped until BeginFrame, so a
    // failed placement is not repeated for each character.
    if (_full) return nullptr;
    const AtlasGlyph* placed = nullptr;
    if (!Insert(codePoint, pixelSize, placed)) {
        _full = true;
        return nullptr;
    }
    Upload();
    return placed;
}

bool GlyphAtlas::Insert(char32_t codePoint, int pixelSize, const AtlasGlyph*& placed) {
    placed = nullptr;
    const std::uint64_t key = Key(codePoint, pixelSize);
    GlyphBitmap bitmap;
    AtlasGlyph glyph;
    glyph.pixelSize = pixelSize;
    if (!_font.Rasterize(codePoint, pixelSize, bitmap)) {
        _glyphs.emplace(key, glyph);  // remembered as empty
        return true;
    }
    if (bitmap.width + 2 * kPadding > _width || bitmap.height + 2 * kPadding > _maxHeight) {
        _glyphs.emplace(key, glyph);  // can never fit: drawn as nothing rather than emptying the atlas each frame
        return true;
    }
    int x = 0;
    int y = 0;
    // Place may grow the atlas and replace the storage of _pixels, so the target pointers are
    // taken only afterwards.
    if (!Place(bitmap.width + 2 * kPadding, bitmap.height + 2 * kPadding, x, y)) return false;
    glyph.x = x + kPadding;
    glyph.y = y + kPadding;
    glyph.width = bitmap.width;
    glyph.height = bitmap.height;
    glyph.left = bitmap.left;
    glyph.top = bitmap.top;
    for (int row = 0; row < bitmap.height; ++row) {
        // The source steps by the bitmap's own pitch, which can differ from its width; the target
        // steps by the atlas width.
        const unsigned char* source = bitmap.pixels + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
        unsigned char* target =
            _pixels.data() + static_cast<std::size_t>(glyph.y + row) * static_cast<std::size_t>(_width) + glyph.x;
        std::memcpy(target, source, static_cast<std::size_t>(bitmap.width));
    }
    if (_dirtyBottom <= _dirtyTop) {
        _dirtyTop = glyph.y;
        _dirtyBottom = glyph.y + glyph.height;
    } else {
        _dirtyTop = std::min(_dirtyTop, glyph.y);
        _dirtyBottom = std::max(_dirtyBottom, glyph.y + glyph.height);
    }
    placed = &_glyphs.emplace(key, glyph).first->second;
    return true;
}

}  // namespace engine
