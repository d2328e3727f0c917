// A font read with FreeType: the real glyph metrics every UI label lays out with (it implements
// ui::FontMetrics), and 8-bit coverage bitmaps of single glyphs for the glyph atlas. No GL here.
//
// Which font: the content's chosen file when it names one, else the first file of the content's
// search list that opens (Noto Sans CJK SC first: face 2 of the system's Noto CJK collection).
// Relative paths are content paths. Metrics are unhinted and scale linearly with the font size, so
// a layout measured here matches the drawn glyphs at any screen size.
#pragma once

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include "engine/shell/PlatformSettings.hpp"
#include "engine/ui/FontMetrics.hpp"

namespace engine {

/// No usable font: the message lists what was tried.
class FontError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// One rendered glyph. The pixels belong to the font and stay valid until its next Rasterize.
struct GlyphBitmap {
    int width = 0;                          ///< pixels
    int height = 0;                         ///< rows
    int pitch = 0;                          ///< bytes from one row to the next
    const unsigned char* pixels = nullptr;  ///< top row first, one coverage byte per pixel
    int left = 0;                           ///< from the pen position to the bitmap's left edge, pixels
    int top = 0;                            ///< from the baseline up to the bitmap's top row, pixels
};

class FreeTypeFont final : public ui::FontMetrics {
public:
    /// Largest glyph size Rasterize renders, pixels per em.
    static constexpr int kMaxPixelSize = 512;

    /// The content's font (see the header comment); FontError naming every file tried when none opens.
    static std::unique_ptr<FreeTypeFont> Open(const FontSettings& settings);
    /// One file and face; FontError when it cannot be used.
    static std::unique_ptr<FreeTypeFont> OpenFile(const std::filesystem::path& file, int face);
    ~FreeTypeFont() override;
    FreeTypeFont(const FreeTypeFont&) = delete;
    FreeTypeFont& operator=(const FreeTypeFont&) = delete;

    float Advance(char32_t codePoint, float fontSize) const override;
    float LineHeight(float fontSize) const override;
    float Ascent(float fontSize) const override;

    /// Renders `codePoint` at `pixelSize` (1..kMaxPixelSize) pixels per em. A character the font
    /// lacks renders the font's missing-glyph box. False when there is nothing to draw (a space).
    bool Rasterize(char32_t codePoint, int pixelSize, GlyphBitmap& out);
    /// Whether the font has a glyph of its own for the character.
    bool HasGlyph(char32_t codePoint) const;

    const std::filesystem::path& File() const { return _file; }
    int Face() const { return _faceIndex; }
    /// "Noto Sans CJK SC"
    const std::string& FamilyName() const { return _family; }

private:
    struct Handles;
    FreeTypeFont(std::unique_ptr<Handles> handles, std::filesystem::path file, int face);

    std::unique_ptr<Handles> _ft;
    std::filesystem::path _file;
    int _faceIndex = 0;
    std::string _family;
    float _lineHeightEm = 0.0f;
    float _ascentEm = 0.0f;
    int _currentPixelSize = 0;
    mutable std::unordered_map<char32_t, float> _advanceEm;  // grows once per character seen
};

}  // namespace engine
