// What text layout needs to know about a font, in canvas units at a given font size.
// The window backend answers from real glyph metrics; FixedFontMetrics serves tests and headless runs.
#pragma once

#include "engine/ui/Utf8.hpp"

namespace engine::ui {

class FontMetrics {
public:
    virtual ~FontMetrics() = default;

    /// Horizontal pen advance of `codePoint`.
    virtual float Advance(char32_t codePoint, float fontSize) const = 0;
    /// Distance from one baseline to the next.
    virtual float LineHeight(float fontSize) const = 0;
    /// Distance from the top of a line down to its baseline.
    virtual float Ascent(float fontSize) const = 0;
    /// Side of an inline sprite's square, which is also its advance: one line high by default.
    virtual float SpriteAdvance(int spriteIndex, float fontSize) const {
        (void)spriteIndex;
        return LineHeight(fontSize);
    }
};

/// Metrics of an imaginary monospaced font: half an em per narrow character, a full em per wide
/// (CJK) character, nothing for control characters; lines 1.2 em apart with the baseline 1 em down.
class FixedFontMetrics final : public FontMetrics {
public:
    static constexpr float kNarrowAdvance = 0.5f;  // em
    static constexpr float kWideAdvance = 1.0f;    // em
    static constexpr float kLineHeight = 1.2f;     // em
    static constexpr float kAscent = 1.0f;         // em

    float Advance(char32_t codePoint, float fontSize) const override {
        if (codePoint < 0x20 || codePoint == 0x7F) return 0.0f;
        return (IsWideCodePoint(codePoint) ? kWideAdvance : kNarrowAdvance) * fontSize;
    }
    float LineHeight(float fontSize) const override { return kLineHeight * fontSize; }
    float Ascent(float fontSize) const override { return kAscent * fontSize; }
};

}  // namespace engine::ui
