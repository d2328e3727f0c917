/*
 * Keeps rendered glyphs in a CPU pixel buffer and mirrors it into a single-channel texture. Find
 * and RenderPrerequest both go through Store, which asks Place for room on a shelf, copies the
 * pixels and widens the range of dirty rows that Upload later sends. Place calls Grow when the
 * shelves reach the bottom, and Grow specifies the texture again from the whole buffer. A failed
 * Find sets `_full`, and the next BeginFrame then clears everything and repeats the kept Prerender
 * request. Pointers returned by Find stay valid until that clear.
 */
#include "engine/platform/gl/GlyphAtlas.hpp"

#include <GLES3/gl3.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <memory>
#include <thread>

#include "engine/diagnostics/Log.hpp"

namespace engine {

namespace {

// Packs the code point above the low 16 bits, which hold the size: 'A' (65) at 32 pixels gives 65
// * 65536 + 32 = 4259872.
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
    // Holds the settings to what the driver supports: a height limit of 8192 on a driver with a
    // maximum of 4096 becomes 4096. The growth limit has to follow, or Grow would work with the
    // old one.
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

// Specifies new storage under the same texture name, so the value Texture() returns stays valid
// when the atlas grows.
void GlyphAtlas::AllocateTexture() {
    glBindTexture(GL_TEXTURE_2D, _texture);
    // Rows are packed one byte per pixel. The default alignment of 4 would misread them whenever
    // the width is not a multiple of 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, _width, _height, 0, GL_RED, GL_UNSIGNED_BYTE, _pixels.data());
    // The texture has only level 0, and the default minifying filter would need mipmaps to sample
    // it.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    ++_allocations;
    _dirtyTop = _dirtyBottom = 0;  // the whole copy went up
}

// Sends full-width rows, so the source needs no row length: with width 1024 and dirty rows 10 to
// 30, 20 rows go up starting at byte 10240.
void GlyphAtlas::Upload() {
    if (_dirtyBottom <= _dirtyTop) return;
    glBindTexture(GL_TEXTURE_2D, _texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, _dirtyTop, _width, _dirtyBottom - _dirtyTop, GL_RED, GL_UNSIGNED_BYTE,
                    _pixels.data() + static_cast<std::size_t>(_dirtyTop) * static_cast<std::size_t>(_width));
    _dirtyTop = _dirtyBottom = 0;
    ++_uploads;
}

// Empties the atlas at its present size; the height it has grown to is kept. The zeros go up at
// once because later uploads cover only rows with glyph pixels, and old pixels would otherwise
// remain in the padding around new glyphs.
void GlyphAtlas::Clear() {
    _glyphs.clear();
    _shelves.clear();
    std::fill(_pixels.begin(), _pixels.end(), static_cast<unsigned char>(0));
    glBindTexture(GL_TEXTURE_2D, _texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, _width, _height, GL_RED, GL_UNSIGNED_BYTE, _pixels.data());
    _dirtyTop = _dirtyBottom = 0;
}

// Starting over waits for a frame boundary because quads already collected in a frame refer to
// glyph positions that a clear would hand to other glyphs.
void GlyphAtlas::BeginFrame() {
    if (!_full) return;
    _full = false;
    ++_resets;
    Log::Info("Glyph atlas full at " + std::to_string(_width) + "x" + std::to_string(_height) + ": starting over");
    Clear();
    RenderPrerequest();
}

std::size_t GlyphAtlas::Prerender(std::span<const char32_t> codePoints, std::span<const int> pixelSizes,
                                  int heightLimit) {
    // Copied because BeginFrame renders the same request again long after the caller's spans may
    // be gone.
    _aheadCodePoints.assign(codePoints.begin(), codePoints.end());
    _aheadSizes.assign(pixelSizes.begin(), pixelSizes.end());
    _aheadHeightLimit = heightLimit;
    // The layout measures these characters too: their advances are cached now, not in a frame.
    for (const char32_t c : codePoints) _font.Advance(c, 1.0f);
    RenderPrerequest();
    // The count includes characters with nothing to draw, which are remembered with width 0.
    return _glyphs.size();
}

// Lists the glyphs still missing, renders them on helpers or on this thread, and places them in
// list order. Running out of room just ends the loop and leaves `_full` alone, so a request too
// big for its limit does not make the next frame start over.
void GlyphAtlas::RenderPrerequest() {
    if (_aheadCodePoints.empty() || _aheadSizes.empty()) return;
    // The glyphs to render, in the order they are placed: sizes as given, each size's code points.
    struct Job {
        char32_t codePoint = 0;
        int pixelSize = 0;
        bool drawn = false;
        GlyphBitmap bitmap;  // its pixels are `pixels`, one byte per pixel, no gaps
        std::vector<unsigned char> pixels;
        std::atomic<bool> ready{false};
    };
    // Held by pointer because an atomic cannot be moved, and because the helpers need each job to
    // keep its address.
    std::vector<std::unique_ptr<Job>> jobs;
    std::unordered_map<std::uint64_t, bool> listed;
    for (const int size : _aheadSizes) {
        // Clamping can make two sizes equal: with a largest size of 64, both 80 and 96 become 64,
        // and `listed` drops the second.
        const int pixelSize = std::clamp(size, 1, _maxGlyphPixels);
        for (const char32_t codePoint : _aheadCodePoints) {
            const std::uint64_t key = Key(codePoint, pixelSize);
            if (_glyphs.contains(key) || !listed.emplace(key, true).second) continue;
            auto job = std::make_unique<Job>();
            job->codePoint = codePoint;
            job->pixelSize = pixelSize;
            jobs.push_back(std::move(job));
        }
    }
    const auto render = [](FreeTypeFont& font, Job& job) {
        GlyphBitmap bitmap;
        job.drawn = font.Rasterize(job.codePoint, job.pixelSize, bitmap);
        if (job.drawn) {
            job.pixels.resize(static_cast<std::size_t>(bitmap.width) * static_cast<std::size_t>(bitmap.height));
            // Copied row by row because the source pitch may differ from the width. The job then
            // owns its pixels and does not depend on the font while it waits to be placed.
            for (int row = 0; row < bitmap.height; ++row)
                std::memcpy(job.pixels.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(bitmap.width),
                            bitmap.pixels + static_cast<std::ptrdiff_t>(row) * bitmap.pitch,
                            static_cast<std::size_t>(bitmap.width));
            job.bitmap = bitmap;
            job.bitmap.pitch = bitmap.width;
            job.bitmap.pixels = job.pixels.data();
        }
        // Must come last: the placing thread reads `drawn`, `bitmap` and `pixels` without a lock
        // as soon as it sees this flag.
        job.ready.store(true);
        job.ready.notify_one();
    };

    // Helper threads, each with a face of its own, render in placement order while this one
    // places each glyph as it is ready, so the atlas comes out as if this thread did it all.
    [[maybe_unused]] std::atomic<std::size_t> next{0};
    std::atomic<bool> stop{false};
    std::vector<std::thread> threads;
    // Declared after everything the threads use, so it is destroyed first and joins them while the
    // jobs, counters and lambda still exist. The stop flag spares the helpers the remaining jobs
    // when placing ended early.
    struct Joiner {
        std::atomic<bool>& stop;
        std::vector<std::thread>& threads;
        ~Joiner() {
            stop.store(true);
            for (std::thread& t : threads) t.join();
        }
    } joiner{stop, threads};  // before the jobs go, whatever happens
#ifndef __EMSCRIPTEN__        // the browser build has no threads
    if (jobs.size() >= kJobsPerHelper) {
        // The core count may be reported as 0, so it is taken as at least 2, which leaves one
        // helper beside this thread. With 4 cores and 600 jobs the minimum of 3, 3 and 600 / 256 =
        // 2 starts two helpers.
        const unsigned helpers = std::min({std::max(std::thread::hardware_concurrency(), 2u) - 1, kPrerenderThreads,
                                           static_cast<unsigned>(jobs.size() / kJobsPerHelper)});
        for (unsigned t = 0; t < helpers; ++t) {
            std::shared_ptr<FreeTypeFont> face;
            try {
                face = FreeTypeFont::OpenFile(_font.File(), _font.Face());
            } catch (const FontError&) {
                break;  // this thread renders what no helper does
            }
            // The face is captured by value, so each thread keeps its own alive. The shared
            // counter gives every job to exactly one helper.
            threads.emplace_back([face, &jobs, &next, &stop, &render] {
                for (std::size_t i = next++; i < jobs.size() && !stop.load(); i = next++) render(*face, *jobs[i]);
            });
        }
    }
#endif
    // Lowered only while placing, so that Grow leaves the rest of the height to glyphs found on
    // demand.
    _growLimit = std::min(_aheadHeightLimit, _maxHeight);
    for (const auto& job : jobs) {
        // A single running helper works through the entire list, so this thread renders only when
        // none was started.
        if (threads.empty())
            render(_font, *job);
        else
            job->ready.wait(false);
        const AtlasGlyph* placed = nullptr;
        if (!Store(job->codePoint, job->pixelSize, job->drawn ? &job->bitmap : nullptr, placed)) break;
    }
    _growLimit = _maxHeight;
    Upload();
}

// Examples: 13.4 becomes 13, 30 becomes 32 (steps of 4) and 70 becomes 72 (steps of 8). Zero,
// negative and NaN sizes give 1.
int GlyphAtlas::QuantizePixelSize(float pixelsPerEm) const {
    if (!(pixelsPerEm > 0.0f)) return 1;
    float q;
    if (pixelsPerEm <= 24.0f)
        q = std::round(pixelsPerEm);
    else if (pixelsPerEm <= 64.0f)
        q = std::round(pixelsPerEm / 4.0f) * 4.0f;
    else
        q = std::round(pixelsPerEm / 8.0f) * 8.0f;
    return std::clamp(static_cast<int>(q), 1, _maxGlyphPixels);
}

// Takes sizes with the padding included. The caller must have checked that the width fits the
// atlas, since a new shelf is opened without testing it.
bool GlyphAtlas::Place(int width, int height, int& x, int& y) {
    // The first shelf that is tall enough without wasting much of its height, then a new shelf.
    for (Shelf& shelf : _shelves) {
        // A shelf takes glyphs from three quarters of its height up to its full height: one of 40
        // rows accepts 30 to 40, while 29 goes to another shelf.
        if (height <= shelf.height && height * 4 >= shelf.height * 3 && shelf.x + width <= _width) {
            x = shelf.x;
            y = shelf.y;
            shelf.x += width;
            return true;
        }
    }
    const int top = _shelves.empty() ? 0 : _shelves.back().y + _shelves.back().height;
    // One doubling may not be enough for a tall glyph, so growing repeats until it fits or Grow
    // refuses.
    while (top + height > _height)
        if (!Grow()) return false;
    _shelves.push_back({top, height, width});
    x = 0;
    y = top;
    return true;
}

// From 512 with a maximum of 1536 the heights are 1024, then 1536. A step beyond `_growLimit` is
// refused as a whole: with a limit of 1200 the atlas stays at 1024.
bool GlyphAtlas::Grow() {
    const int next = std::min(_height * 2, _maxHeight);
    if (next <= _height || next > _growLimit) return false;
    _height = next;
    // The width never changes here, so existing rows keep their offsets and the added ones are
    // zero.
    _pixels.resize(static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height), 0);
    AllocateTexture();
    return true;
}

// Clamps the size as RenderPrerequest does, so both arrive at the same key for a glyph.
const AtlasGlyph* GlyphAtlas::Find(char32_t codePoint, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, _maxGlyphPixels);
    if (auto it = _glyphs.find(Key(codePoint, pixelSize)); it != _glyphs.end())
        return it->second.width > 0 ? &it->second : nullptr;
    // Once something did not fit, new glyphs are not even rendered until BeginFrame; those already
    // stored are still found above.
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
    GlyphBitmap bitmap;
    const bool drawn = _font.Rasterize(codePoint, pixelSize, bitmap);
    return Store(codePoint, pixelSize, drawn ? &bitmap : nullptr, placed);
}

// Returns true with `placed` null for a glyph that is remembered as empty; false means only that
// no room was found, and nothing is remembered then.
bool GlyphAtlas::Store(char32_t codePoint, int pixelSize, const GlyphBitmap* rendered, const AtlasGlyph*& placed) {
    placed = nullptr;
    const std::uint64_t key = Key(codePoint, pixelSize);
    AtlasGlyph glyph;
    glyph.pixelSize = pixelSize;
    if (!rendered) {
        _glyphs.emplace(key, glyph);  // remembered as empty
        return true;
    }
    const GlyphBitmap& bitmap = *rendered;
    if (bitmap.width + 2 * kPadding > _width || bitmap.height + 2 * kPadding > _maxHeight) {
        _glyphs.emplace(key, glyph);  // can never fit: drawn as nothing rather than emptying the atlas each frame
        return true;
    }
    int x = 0;
    int y = 0;
    if (!Place(bitmap.width + 2 * kPadding, bitmap.height + 2 * kPadding, x, y)) return false;
    glyph.x = x + kPadding;
    glyph.y = y + kPadding;
    glyph.width = bitmap.width;
    glyph.height = bitmap.height;
    glyph.left = bitmap.left;
    glyph.top = bitmap.top;
    // Only the glyph's own pixels are written; the padding around it is still zero from when the
    // buffer was filled.
    for (int row = 0; row < bitmap.height; ++row) {
        const unsigned char* source = bitmap.pixels + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
        unsigned char* target =
            _pixels.data() + static_cast<std::size_t>(glyph.y + row) * static_cast<std::size_t>(_width) + glyph.x;
        std::memcpy(target, source, static_cast<std::size_t>(bitmap.width));
    }
    // One range covers all pending rows: 10 to 20 and 40 to 50 merge into 10 to 50, and the rows
    // between are simply sent again.
    if (_dirtyBottom <= _dirtyTop) {
        _dirtyTop = glyph.y;
        _dirtyBottom = glyph.y + glyph.height;
    } else {
        _dirtyTop = std::min(_dirtyTop, glyph.y);
        _dirtyBottom = std::max(_dirtyBottom, glyph.y + glyph.height);
    }
    // Inserting other glyphs does not move the elements of an unordered_map, so this address holds
    // until the map is cleared.
    placed = &_glyphs.emplace(key, glyph).first->second;
    return true;
}

}  // namespace engine
