// Places the runs of a RichText inside a rectangle: lines, alignment, wrapping, and one positioned
// quad per visible character or sprite. Coordinates are canvas units, y up, as RectMath's.
//
// Wrapping breaks after spaces, before and after wide (CJK) characters except before closing
// punctuation, and inside a word only when the word alone is wider than the rectangle. Spaces at a
// wrap hang past the edge and do not count towards a line's width.
//
// A TextLayout keeps its buffers between calls, so laying out a changing text of similar length
// every frame allocates nothing once they have grown.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/ui/FontMetrics.hpp"
#include "engine/ui/RectMath.hpp"
#include "engine/ui/RichText.hpp"

namespace engine::ui {

enum class HorizontalAlignment : std::uint8_t { Left, Center, Right };
enum class VerticalAlignment : std::uint8_t { Top, Middle, Bottom };

struct TextLayoutSettings {
    float fontSize = 32.0f;  ///< canvas units per em
    HorizontalAlignment horizontal = HorizontalAlignment::Left;
    VerticalAlignment vertical = VerticalAlignment::Top;
    bool wrap = false;  ///< break lines that are wider than the rectangle
};

struct GlyphQuad {
    char32_t codePoint = 0;  ///< character glyph; 0 for a sprite
    int spriteIndex = -1;    ///< sprite glyph; -1 for a character
    /// Character: pen position on the baseline (the renderer adds the glyph's bearing).
    /// Sprite: bottom-left corner of its square, centred on the line.
    Vec2 position;
    float size = 0.0f;     ///< character: font size; sprite: side of its square
    float advance = 0.0f;  ///< width the glyph takes on its line
    Color color;

    bool IsSprite() const { return spriteIndex >= 0; }
};

class TextLayout {
public:
    /// Lays `text` out in `rect`. Lines that do not fit vertically overflow the rectangle by the
    /// alignment (downwards for Top, both ways for Middle, upwards for Bottom).
    void Layout(const RichText& text, const TextLayoutSettings& settings, const Rect& rect, const FontMetrics& metrics);
    /// Makes room for texts of up to `codePoints` characters on a few lines, so laying them out allocates nothing.
    void Reserve(std::size_t codePoints);

    /// Visible glyphs in reading order; spaces and control characters have none.
    const std::vector<GlyphQuad>& Quads() const { return _quads; }
    /// Lines laid out: 0 for an empty text, and a trailing "\n" starts an empty last line.
    int LineCount() const { return static_cast<int>(_lines.size()); }
    /// Width of the widest laid-out line and height of all lines.
    Vec2 Size() const { return _size; }
    /// Width the text needs to stay unwrapped (its widest explicit line).
    float PreferredWidth() const { return _preferredWidth; }
    /// Height of the lines as laid out (with wrapping, at the rectangle's width).
    float PreferredHeight() const { return _size.y; }

private:
    struct Item {
        char32_t codePoint = 0;
        int spriteIndex = -1;
        bool lineBreak = false;
        float advance = 0.0f;
        Color color;
    };
    struct Line {
        std::uint32_t begin = 0;  // items [begin, end)
        std::uint32_t end = 0;
        float width = 0.0f;  // trailing spaces excluded
    };

    void CollectItems(const RichText& text, float fontSize, const FontMetrics& metrics);
    void BreakLines(float maxWidth, bool wrap);
    void PushLine(std::size_t begin, std::size_t end);
    float WidthOf(std::size_t begin, std::size_t end) const;
    bool CanBreakBefore(std::size_t index) const;
    bool IsSpace(const Item& item) const;
    void EmitQuads(const TextLayoutSettings& settings, const Rect& rect, const FontMetrics& metrics);

    std::vector<Item> _items;
    std::vector<Line> _lines;
    std::vector<GlyphQuad> _quads;
    Vec2 _size;
    float _preferredWidth = 0.0f;
};

}  // namespace engine::ui
