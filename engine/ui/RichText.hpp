// A label's text parsed into runs: coloured text, inline sprites and line breaks.
//
// Tags understood (exactly as written, hex digits in either case):
//   "<color #RRGGBB>" / "<color #RRGGBBAA>" ... "</color>"  colour for the enclosed text; nests, and
//                                                           "</color>" restores the colour before it
//   "<sprite index=N>"                                      inline sprite N (0..kMaxSpriteIndex)
//   "\n"                                                    line break
// Anything else that starts with "<" (unknown or malformed tags, a "</color>" with nothing open, an
// unclosed "<") is shown as literal text. Colours left open at the end simply run to the end.
//
// Parse reuses the object's buffers, so re-parsing a text of similar length every frame (a counter
// counting up) allocates nothing once the buffers have grown.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/Math.hpp"

namespace engine::ui {

enum class RichTextRunKind : std::uint8_t { Text, Sprite, LineBreak };

struct RichTextRun {
    RichTextRunKind kind = RichTextRunKind::Text;
    /// Text: the colour in effect. Sprite: white with that colour's alpha (sprites keep their own
    /// colours but fade with the label). Line break: the colour in effect, unused.
    Color color;
    std::uint32_t first = 0;  ///< Text: index of the run's first code point in CodePoints()
    std::uint32_t count = 0;  ///< Text: number of code points, at least 1
    int spriteIndex = -1;     ///< Sprite: index into the label's sprite sheet; -1 otherwise
};

class RichText {
public:
    static constexpr int kMaxSpriteIndex = 9999;
    /// Bytes of a label's text that are parsed; anything beyond is dropped (bounds what a runaway
    /// string can make us allocate).
    static constexpr std::size_t kMaxTextBytes = 64 * 1024;

    /// Replaces the runs with those of `text`. `defaultColor` is the label's colour; a colour tag's
    /// alpha (1 for six digits) is multiplied by the default alpha so tagged text fades with the label.
    void Parse(std::string_view text, Color defaultColor);
    void Clear();
    /// Makes room for texts of up to `codePoints` characters in a few runs, so parsing them allocates nothing.
    void Reserve(std::size_t codePoints);

    /// Runs in reading order; consecutive characters of one colour share a run.
    const std::vector<RichTextRun>& Runs() const { return _runs; }
    /// Every displayed code point of the text runs, tags removed.
    const std::vector<char32_t>& CodePoints() const { return _codePoints; }
    /// The code points of one text run (empty for other kinds).
    std::span<const char32_t> RunText(const RichTextRun& run) const;

private:
    void AppendCodePoint(char32_t codePoint);
    void AppendSprite(int index);
    void AppendLineBreak();
    Color CurrentColor() const { return _colorStack.back(); }

    std::vector<RichTextRun> _runs;
    std::vector<char32_t> _codePoints;
    std::vector<Color> _colorStack;  // [0] is the default colour; tags push and pop above it
};

}  // namespace engine::ui
