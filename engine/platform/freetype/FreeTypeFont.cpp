/*
 * Measures characters and renders them to coverage bitmaps through one FreeType library and face.
 * Opening settles on a usable face, and the constructor then reads its face-wide metrics once,
 * scaled to one em, so that later queries only multiply by the font size. Character advances are
 * computed on first request and kept for the life of the font. Rendering works through the face's
 * single glyph slot and current pixel size, while the measuring calls ask for unscaled font units
 * and do not depend on that size.
 */
#include "engine/platform/freetype/FreeTypeFont.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <algorithm>

#include "engine/content/Content.hpp"
#include "engine/diagnostics/Log.hpp"

namespace engine {

// Owns the FreeType objects. The face goes before the library that made it, and either may still
// be null when opening failed part way.
struct FreeTypeFont::Handles {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ~Handles() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

namespace {

std::filesystem::path ResolveFontPath(const std::string& file) {
    const std::filesystem::path path(file);
    return path.is_absolute() ? path : Content::Resolve(file);
}

}  // namespace

FreeTypeFont::FreeTypeFont(std::unique_ptr<Handles> handles, std::filesystem::path file, int face)
    : _ft(std::move(handles)), _file(std::move(file)), _faceIndex(face) {
    FT_Face f = _ft->face;
    // FreeType leaves a name null when the font does not supply it.
    _family = f->family_name ? f->family_name : "";
    // Family "Sans" with style "Bold" becomes "Sans Bold"; with style "Regular" it stays "Sans".
    if (f->style_name && std::string(f->style_name) != "Regular") _family += std::string(" ") + f->style_name;
    // Keeps the divisions below from dividing by zero. With 1000 units per em, a height of 1500
    // gives 1.5 em, so lines at size 20 are 30 pixels apart.
    const float unitsPerEm = f->units_per_EM > 0 ? static_cast<float>(f->units_per_EM) : 1000.0f;
    _lineHeightEm = static_cast<float>(f->height) / unitsPerEm;
    _ascentEm = static_cast<float>(f->ascender) / unitsPerEm;
}

FreeTypeFont::~FreeTypeFont() = default;

std::unique_ptr<FreeTypeFont> FreeTypeFont::OpenFile(const std::filesystem::path& file, int face) {
    auto handles = std::make_unique<Handles>();
    if (FT_Init_FreeType(&handles->library) != 0) throw FontError("FreeType could not start");
    // The error_code overload returns false on a failed lookup instead of throwing
    // filesystem_error, which Open does not catch.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) throw FontError(file.string() + ": no such file");
    // FreeType takes a negative index as a request to inspect the file only, so it must not get
    // through to FT_New_Face.
    if (face < 0) throw FontError(file.string() + ": bad face index");
    if (FT_New_Face(handles->library, file.c_str(), face, &handles->face) != 0)
        throw FontError(file.string() + " face " + std::to_string(face) + ": not a usable font");
    if (!FT_IS_SCALABLE(handles->face))
        throw FontError(file.string() + " face " + std::to_string(face) + ": not a scalable outline font");
    return std::unique_ptr<FreeTypeFont>(new FreeTypeFont(std::move(handles), file, face));
}

std::unique_ptr<FreeTypeFont> FreeTypeFont::Open(const FontSettings& settings) {
    std::vector<FontCandidate> candidates;
    // A chosen file replaces the search list: when it fails, the list is not tried as a fallback.
    if (!settings.chosen.file.empty())
        candidates.push_back(settings.chosen);
    else
        candidates = settings.search;
    std::string tried;
    for (const FontCandidate& c : candidates) {
        try {
            auto font = OpenFile(ResolveFontPath(c.file), c.face);
            Log::Info("Font: " + font->FamilyName() + " (" + font->File().string() + ", face " +
                      std::to_string(c.face) + ")");
            return font;
        } catch (const FontError& e) {
            tried += tried.empty() ? "" : "; ";
            tried += e.what();
        }
    }
    throw FontError("no usable font (tried: " + (tried.empty() ? std::string("nothing") : tried) +
                    "); install fonts-noto-cjk or set font.chosen in content/platform/render.json");
}

float FreeTypeFont::Advance(char32_t codePoint, float fontSize) const {
    // These control characters take no width and do not enter the cache.
    if (codePoint < 0x20 || codePoint == 0x7F) return 0.0f;
    auto it = _advanceEm.find(codePoint);
    if (it == _advanceEm.end()) {
        FT_Face f = _ft->face;
        FT_Fixed advance = 0;
        const FT_UInt glyph = FT_Get_Char_Index(f, static_cast<FT_ULong>(codePoint));
        // FT_LOAD_NO_SCALE yields font units: 600 units of 1000 are stored as 0.6 and give 12
        // pixels at size 20. A missing character has glyph index 0 and is measured as the
        // missing-glyph box; a failed query is cached as zero width.
        if (FT_Get_Advance(f, glyph, FT_LOAD_NO_SCALE, &advance) != 0) advance = 0;
        const float unitsPerEm = f->units_per_EM > 0 ? static_cast<float>(f->units_per_EM) : 1000.0f;
        it = _advanceEm.emplace(codePoint, static_cast<float>(advance) / unitsPerEm).first;
    }
    return it->second * fontSize;
}

float FreeTypeFont::LineHeight(float fontSize) const { return _lineHeightEm * fontSize; }

float FreeTypeFont::Ascent(float fontSize) const { return _ascentEm * fontSize; }

bool FreeTypeFont::HasGlyph(char32_t codePoint) const {
    return FT_Get_Char_Index(_ft->face, static_cast<FT_ULong>(codePoint)) != 0;
}

bool FreeTypeFont::Rasterize(char32_t codePoint, int pixelSize, GlyphBitmap& out) {
    out = {};
    FT_Face f = _ft->face;
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    if (pixelSize != _currentPixelSize) {
        // The stored size changes only on success, so a failed attempt is repeated at the next
        // call.
        if (FT_Set_Pixel_Sizes(f, 0, static_cast<FT_UInt>(pixelSize)) != 0) return false;
        _currentPixelSize = pixelSize;
    }
    const FT_UInt glyph = FT_Get_Char_Index(f, static_cast<FT_ULong>(codePoint));
    // Light hinting snaps only vertically, so the unhinted advances of the layout still fit.
    if (FT_Load_Glyph(f, glyph, FT_LOAD_TARGET_LIGHT) != 0) return false;
    if (FT_Render_Glyph(f->glyph, FT_RENDER_MODE_LIGHT) != 0) return false;
    const FT_Bitmap& bitmap = f->glyph->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || bitmap.width == 0 || bitmap.rows == 0) return false;
    out.width = static_cast<int>(bitmap.width);
    out.height = static_cast<int>(bitmap.rows);
    out.pitch = bitmap.pitch;
    out.pixels = bitmap.buffer;
    out.left = f->glyph->bitmap_left;
    out.top = f->glyph->bitmap_top;
    if (out.pitch < 0) {  // bottom-up storage: start at the top row and walk upwards
        // With pitch -8 and 3 rows the pointer moves 16 bytes forward; adding the pitch, which
        // stays negative, then leads to the row below.
        out.pixels = bitmap.buffer + static_cast<std::ptrdiff_t>(-out.pitch) * (out.height - 1);
    }
    return true;
}

}  // namespace engine
