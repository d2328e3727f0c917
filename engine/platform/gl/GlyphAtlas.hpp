// The glyphs of the UI's text, rendered ahead or on demand into one 8-bit GL texture.
//
// Glyphs are packed on shelves. The texts the content can show are rendered ahead (Prerender), all
// into the CPU copy and then sent in one upload, so a frame seldom renders a glyph of its own: an
// upload into the texture while the frame's earlier draws still read it makes the driver wait for
// them. When the texture is full its height doubles (a CPU copy is kept, so
// the bigger texture is filled in one upload and every glyph keeps its pixel position); at the
// largest height it starts over empty at the start of the next frame, and glyphs that did not fit
// in the meantime are left out for that one frame. A glyph is uploaded once, as a sub-image; a
// label whose text changes every frame (a counter) costs no texture at all once its digits are in.
// Glyph positions are in atlas pixels; the text shader divides by the texture's current size.
// Needs the GL context that was current at construction.
#pragma once

#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/platform/freetype/FreeTypeFont.hpp"
#include "engine/shell/PlatformSettings.hpp"

namespace engine {

struct AtlasGlyph {
    int x = 0;  ///< atlas pixels, top-left of the bitmap
    int y = 0;
    int width = 0;
    int height = 0;
    int left = 0;  ///< bitmap offset from the pen position, glyph pixels (FreeType's bearings)
    int top = 0;
    int pixelSize = 0;  ///< pixels per em it was rendered at
};

class GlyphAtlas {
public:
    /// Pixels of empty space kept around every glyph, so filtering never reads a neighbour.
    static constexpr int kPadding = 1;
    /// Most helper threads that render glyphs ahead while this one places them, and the glyphs each
    /// must have to be worth its start (opening the font again).
    static constexpr unsigned kPrerenderThreads = 3;
    static constexpr std::size_t kJobsPerHelper = 256;

    GlyphAtlas(FreeTypeFont& font, const FontSettings& settings);
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    /// Starts a frame: empties the atlas if it ran full during the last one.
    void BeginFrame();
    /// The glyph at `pixelSize` pixels per em, rendered on first use; null when it has nothing to
    /// draw (a space) or does not fit until the next frame.
    const AtlasGlyph* Find(char32_t codePoint, int pixelSize);

    /// Renders every code point at every pixel size ahead of use (sizes in the order given, the most
    /// wanted first), then uploads them at once. Stops where the atlas would grow taller than
    /// `heightLimit`, so the rest of its room stays for glyphs asked for later. The request is kept
    /// and rendered again when the atlas starts over. Returns the glyphs now in the atlas.
    std::size_t Prerender(std::span<const char32_t> codePoints, std::span<const int> pixelSizes, int heightLimit);

    /// The pixel size to render text of `pixelsPerEm` on screen with: sizes are rounded to a few
    /// steps (finer for small text) so animated and scaled text reuses glyphs, and capped at the
    /// content's largest glyph size (larger text is drawn scaled up).
    int QuantizePixelSize(float pixelsPerEm) const;

    unsigned Texture() const { return _texture; }
    int Width() const { return _width; }
    int Height() const { return _height; }
    /// How often texture storage was specified: once at start, then once per growth.
    int TextureAllocations() const { return _allocations; }
    /// How often the atlas started over because it was full at its largest.
    int Resets() const { return _resets; }
    /// Uploads into the texture after it was specified: one per glyph rendered on demand, one per
    /// Prerender.
    int Uploads() const { return _uploads; }
    std::size_t GlyphCount() const { return _glyphs.size(); }

private:
    struct Shelf {
        int y = 0;
        int height = 0;
        int x = 0;  // next free column
    };

    /// Renders and places a glyph in the CPU copy; false when it does not fit (the atlas is then
    /// full up to `_growLimit`). Marks the rows it wrote for the next Upload.
    bool Insert(char32_t codePoint, int pixelSize, const AtlasGlyph*& placed);
    /// Places a rendered glyph (null: nothing to draw); false when it does not fit.
    bool Store(char32_t codePoint, int pixelSize, const GlyphBitmap* rendered, const AtlasGlyph*& placed);
    void RenderPrerequest();
    void Upload();
    bool Place(int width, int height, int& x, int& y);
    bool Grow();
    void AllocateTexture();
    void Clear();

    FreeTypeFont& _font;
    int _maxGlyphPixels;
    int _width;
    int _height;
    int _maxHeight;
    unsigned _texture = 0;
    int _allocations = 0;
    int _resets = 0;
    int _uploads = 0;
    int _growLimit;     // Grow stops here: _maxHeight, lower while rendering ahead
    int _dirtyTop = 0;  // rows [_dirtyTop, _dirtyBottom) of the CPU copy are not on the GPU yet
    int _dirtyBottom = 0;
    bool _full = false;
    std::vector<char32_t> _aheadCodePoints;  // the kept Prerender request
    std::vector<int> _aheadSizes;
    int _aheadHeightLimit = 0;
    std::vector<unsigned char> _pixels;  // CPU copy, row 0 at the top
    std::vector<Shelf> _shelves;
    std::unordered_map<std::uint64_t, AtlasGlyph> _glyphs;  // (code point, pixel size); empty glyphs have width 0
};

}  // namespace engine
