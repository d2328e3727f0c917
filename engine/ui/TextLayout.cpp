/*
 * Turns rich text into positioned quads in three steps that share member buffers. CollectItems
 * flattens the runs into one array of items with their advances, BreakLines cuts that array into
 * index ranges, and EmitQuads walks the ranges to place the glyphs. The order matters: lines refer
 * to items by index, and vertical alignment needs the total size that Layout computes between
 * breaking and emitting.
 */
#include "engine/ui/TextLayout.hpp"

#include <algorithm>

#include "engine/ui/Utf8.hpp"

namespace engine::ui {

namespace {

// A line that is wider than the rectangle by less than this still fits (rounding of advances).
constexpr float kFitTolerance = 0.01f;

// Covers control characters and spaces; they get no quad but still move the pen by their advance.
bool IsInvisible(char32_t c) { return c < 0x20 || c == 0x7F || IsSpaceCodePoint(c); }

}  // namespace

void TextLayout::Layout(const RichText& text, const TextLayoutSettings& settings, const Rect& rect,
                        const FontMetrics& metrics) {
    CollectItems(text, settings.fontSize, metrics);

    // The unwrapped widths first: they are the text's preferred width.
    BreakLines(0.0f, false);
    _preferredWidth = 0.0f;
    for (const Line& line : _lines) _preferredWidth = std::max(_preferredWidth, line.width);

    // The second pass replaces the unwrapped lines, so _preferredWidth has to be taken before it.
    // Without wrapping, the first pass's lines are the final ones.
    if (settings.wrap) BreakLines(rect.Size().x, true);
    _size = {0.0f, static_cast<float>(_lines.size()) * metrics.LineHeight(settings.fontSize)};
    for (const Line& line : _lines) _size.x = std::max(_size.x, line.width);

    EmitQuads(settings, rect, metrics);
}

void TextLayout::Reserve(std::size_t codePoints) {
    _items.reserve(codePoints);
    _quads.reserve(codePoints);
    _lines.reserve(4);
}

void TextLayout::CollectItems(const RichText& text, float fontSize, const FontMetrics& metrics) {
    _items.clear();
    for (const RichTextRun& run : text.Runs()) {
        switch (run.kind) {
            case RichTextRunKind::Text:
                for (char32_t c : text.RunText(run))
                    _items.push_back({c, -1, false, metrics.Advance(c, fontSize), run.color});
                break;
            case RichTextRunKind::Sprite:
                _items.push_back(
                    {0, run.spriteIndex, false, metrics.SpriteAdvance(run.spriteIndex, fontSize), run.color});
                break;
            // A line break takes an item slot of its own with no advance, so BreakLines can find
            // it by index.
            case RichTextRunKind::LineBreak: _items.push_back({0, -1, true, 0.0f, run.color}); break;
        }
    }
}

// Greedy: each line takes items until the next visible one would overflow. With advances of 10 and
// a maximum of 35, "ab cd" reaches width 30 after the space; "c" would make 40, so the line ends
// before "c" with a width of 20, and "cd" forms the second line.
void TextLayout::BreakLines(float maxWidth, bool wrap) {
    _lines.clear();
    const std::size_t count = _items.size();
    std::size_t start = 0;
    std::size_t breakAt = 0;  // last place a wrap may go; none while it is <= start
    float width = 0.0f;       // of items [start, i), trailing spaces included
    for (std::size_t i = 0; i < count; ++i) {
        const Item& item = _items[i];
        if (item.lineBreak) {
            PushLine(start, i);
            // The break item belongs to neither line. If it is the last item, start equals count
            // and the final PushLine adds an empty line.
            start = breakAt = i + 1;
            width = 0.0f;
            continue;
        }
        if (i > start && CanBreakBefore(i)) breakAt = i;
        // Requiring i > start keeps at least one item on each wrapped line, even when maxWidth is
        // zero. The captures are by reference, so the second call below sees the updated start and
        // width.
        const auto overflows = [&] { return wrap && i > start && width + item.advance > maxWidth + kFitTolerance; };
        // A space never triggers a wrap itself; it hangs past the edge and the next visible item
        // is tested instead.
        if (!IsSpace(item) && overflows()) {
            // With no break place since the line's start, the word itself is split before item i.
            PushLine(start, breakAt > start ? breakAt : i);
            start = breakAt > start ? breakAt : i;
            breakAt = start;
            width = WidthOf(start, i);
            // The part of the word carried over may itself be too wide to share a line with item i.
            if (overflows()) {
                PushLine(start, i);
                start = breakAt = i;
                width = 0.0f;
            }
        }
        width += item.advance;
    }
    if (count > 0) PushLine(start, count);
}

void TextLayout::PushLine(std::size_t begin, std::size_t end) {
    // The range keeps its trailing spaces and only the width leaves them out, so alignment follows
    // the visible text.
    std::size_t visibleEnd = end;
    while (visibleEnd > begin && IsSpace(_items[visibleEnd - 1])) --visibleEnd;
    _lines.push_back({static_cast<std::uint32_t>(begin), static_cast<std::uint32_t>(end), WidthOf(begin, visibleEnd)});
}

float TextLayout::WidthOf(std::size_t begin, std::size_t end) const {
    float width = 0.0f;
    for (std::size_t i = begin; i < end; ++i) width += _items[i].advance;
    return width;
}

bool TextLayout::IsSpace(const Item& item) const {
    return item.spriteIndex < 0 && !item.lineBreak && IsSpaceCodePoint(item.codePoint);
}

// Needs index >= 1, which BreakLines ensures by testing i > start first. Refusing a break before a
// space keeps spaces at the end of the earlier line. Otherwise one neighbour must be wide, so two
// adjacent sprites stay together. A sprite's code point is 0, so the line-start rule is not
// applied to it.
bool TextLayout::CanBreakBefore(std::size_t index) const {
    const Item& previous = _items[index - 1];
    const Item& next = _items[index];
    if (IsSpace(next)) return false;
    if (IsSpace(previous)) return true;
    const bool previousWide = previous.spriteIndex < 0 && IsWideCodePoint(previous.codePoint);
    const bool nextWide = next.spriteIndex < 0 && IsWideCodePoint(next.codePoint);
    if (!previousWide && !nextWide) return false;
    return next.spriteIndex >= 0 || !IsNoLineStart(next.codePoint);
}

void TextLayout::EmitQuads(const TextLayoutSettings& settings, const Rect& rect, const FontMetrics& metrics) {
    _quads.clear();
    const float lineHeight = metrics.LineHeight(settings.fontSize);
    const float ascent = metrics.Ascent(settings.fontSize);

    // y grows upwards, so top is the upper edge of the current line and falls by lineHeight per
    // line. For Middle, two lines of 40 around a centre at 100 start at 140 and end at 60.
    float top = rect.max.y;
    if (settings.vertical == VerticalAlignment::Middle) top = rect.Center().y + _size.y * 0.5f;
    if (settings.vertical == VerticalAlignment::Bottom) top = rect.min.y + _size.y;

    for (const Line& line : _lines) {
        float x = rect.min.x;
        if (settings.horizontal == HorizontalAlignment::Center) x = rect.Center().x - line.width * 0.5f;
        if (settings.horizontal == HorizontalAlignment::Right) x = rect.max.x - line.width;
        const float baseline = top - ascent;

        for (std::uint32_t i = line.begin; i < line.end; ++i) {
            const Item& item = _items[i];
            if (item.lineBreak) continue;
            if (item.spriteIndex >= 0) {
                const float side = item.advance;
                // Centres the square in the line: with top 100, line height 40 and side 30 the
                // bottom is 65, leaving 5 above and below.
                const float bottom = top - (lineHeight + side) * 0.5f;
                _quads.push_back({0, item.spriteIndex, {x, bottom}, side, item.advance, item.color});
            } else if (!IsInvisible(item.codePoint)) {
                _quads.push_back({item.codePoint, -1, {x, baseline}, settings.fontSize, item.advance, item.color});
            }
            x += item.advance;
        }
        top -= lineHeight;
    }
}

}  // namespace engine::ui
