/*
 * Splits marked-up text into runs of text, sprites and line breaks, each with the colour in force
 * at its place. Parse reads the bytes from left to right with a stack of colours, and the append
 * methods take the current colour from it. Text runs are ranges in one shared array of code
 * points, so a span from RunText is valid only until the next Parse or Clear. Malformed tags are
 * not reported but shown as text.
 */
#include "engine/ui/RichText.hpp"

#include "engine/ui/Utf8.hpp"

namespace engine::ui {

namespace {

constexpr std::string_view kColorOpen = "<color #";
constexpr std::string_view kColorClose = "</color>";
constexpr std::string_view kSpriteOpen = "<sprite index=";
constexpr std::size_t kMaxSpriteDigits = 4;  // kMaxSpriteIndex = 9999

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Both characters must already be known as hex digits, since the -1 of HexValue would slip into
// the sum. "80" gives 128 / 255, about 0.5.
float HexByte(std::string_view digits) {
    return static_cast<float>(HexValue(digits[0]) * 16 + HexValue(digits[1])) / 255.0f;
}

/// `rest` starts at a "<". On a well-formed colour tag, sets `color` and `length` (bytes of the tag).
bool MatchColorOpen(std::string_view rest, Color& color, std::size_t& length) {
    if (!rest.starts_with(kColorOpen)) return false;
    std::size_t digits = 0;
    while (kColorOpen.size() + digits < rest.size() && HexValue(rest[kColorOpen.size() + digits]) >= 0) ++digits;
    const std::size_t close = kColorOpen.size() + digits;
    // The digits were counted without a limit, so 7 or 9 of them fail here instead of being cut to
    // a valid length. The bounds check must precede the read of `rest[close]`, as the text may end
    // after the digits.
    if ((digits != 6 && digits != 8) || close >= rest.size() || rest[close] != '>') return false;
    const std::string_view hex = rest.substr(kColorOpen.size(), digits);
    color.r = HexByte(hex.substr(0, 2));
    color.g = HexByte(hex.substr(2, 2));
    color.b = HexByte(hex.substr(4, 2));
    color.a = digits == 8 ? HexByte(hex.substr(6, 2)) : 1.0f;
    length = close + 1;
    return true;
}

bool MatchSprite(std::string_view rest, int& index, std::size_t& length) {
    if (!rest.starts_with(kSpriteOpen)) return false;
    std::size_t digits = 0;
    int value = 0;
    // The `<=` lets a fifth digit be counted, so 12345 is refused below rather than read as 1234.
    // It also ends the loop at five digits, which keeps `value` from overflowing.
    while (kSpriteOpen.size() + digits < rest.size() && digits <= kMaxSpriteDigits) {
        const char c = rest[kSpriteOpen.size() + digits];
        if (c < '0' || c > '9') break;
        value = value * 10 + (c - '0');
        ++digits;
    }
    const std::size_t close = kSpriteOpen.size() + digits;
    if (digits == 0 || digits > kMaxSpriteDigits || close >= rest.size() || rest[close] != '>') return false;
    index = value;
    length = close + 1;
    return true;
}

}  // namespace

void RichText::Reserve(std::size_t codePoints) {
    _codePoints.reserve(codePoints);
    _runs.reserve(8);
    _colorStack.reserve(4);
}

void RichText::Clear() {
    _runs.clear();
    _codePoints.clear();
    _colorStack.clear();
}

void RichText::Parse(std::string_view text, Color defaultColor) {
    Clear();
    // The default colour stays at the bottom during the whole parse, because a closing tag pops
    // only while more than one entry is left.
    _colorStack.push_back(defaultColor);
    // The limit counts bytes, not characters. A tag severed by the cut no longer matches and is
    // shown as text.
    if (text.size() > kMaxTextBytes) text = text.substr(0, kMaxTextBytes);

    std::size_t offset = 0;
    while (offset < text.size()) {
        const char c = text[offset];
        if (c == '\n') {
            AppendLineBreak();
            ++offset;
            continue;
        }
        if (c == '<') {
            const std::string_view rest = text.substr(offset);
            Color tagColor;
            int spriteIndex = 0;
            std::size_t length = 0;
            if (MatchColorOpen(rest, tagColor, length)) {
                // Multiplying by the default alpha makes coloured parts fade with the rest of the
                // text: default alpha 0.5 and tag alpha 0.5 give 0.25. Nested tags do not
                // compound, as the enclosing tag's alpha is not used.
                tagColor.a *= defaultColor.a;
                _colorStack.push_back(tagColor);
                offset += length;
                continue;
            }
            // A closing tag without an open colour fails this test and is printed literally.
            if (rest.starts_with(kColorClose) && _colorStack.size() > 1) {
                _colorStack.pop_back();
                offset += kColorClose.size();
                continue;
            }
            if (MatchSprite(rest, spriteIndex, length)) {
                AppendSprite(spriteIndex);
                offset += length;
                continue;
            }
            // Not a tag we know: the "<" is shown and the rest reads on as plain text.
        }
        // The loop relies on DecodeUtf8 to move `offset` on, since nothing else advances it on
        // this path.
        AppendCodePoint(DecodeUtf8(text, offset));
    }
}

std::span<const char32_t> RichText::RunText(const RichTextRun& run) const {
    if (run.kind != RichTextRunKind::Text) return {};
    return std::span<const char32_t>(_codePoints).subspan(run.first, run.count);
}

void RichText::AppendCodePoint(char32_t codePoint) {
    const Color color = CurrentColor();
    const auto index = static_cast<std::uint32_t>(_codePoints.size());
    _codePoints.push_back(codePoint);
    if (!_runs.empty()) {
        RichTextRun& last = _runs.back();
        // Tags that change nothing do not split a run: in "a<color #ff0000></color>b" both letters
        // have the default colour and form one run of 2. A sprite or line break in between does
        // split it, because the last run is then of another kind.
        if (last.kind == RichTextRunKind::Text && last.color == color && last.first + last.count == index) {
            ++last.count;
            return;
        }
    }
    _runs.push_back({RichTextRunKind::Text, color, index, 1, -1});
}

void RichText::AppendSprite(int index) {
    // A white tint leaves the sprite's own colours alone; only the alpha follows the text, so
    // sprites fade along with it.
    const Color tint{1.0f, 1.0f, 1.0f, CurrentColor().a};
    _runs.push_back({RichTextRunKind::Sprite, tint, 0, 0, index});
}

void RichText::AppendLineBreak() { _runs.push_back({RichTextRunKind::LineBreak, CurrentColor(), 0, 0, -1}); }

}  // namespace engine::ui
