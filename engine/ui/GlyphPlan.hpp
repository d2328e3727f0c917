// What to render into the glyph atlas before the game asks for it: every character the content can
// show, at every pixel size its labels can be drawn at, the most wanted sizes first.
//
// Characters: every text of the locale table in every language (tags removed), plus the content's
// extra characters (the digits and signs of numbers formatted in code). Sizes: each label's size
// at rest first (largest first), then every other size the atlas's rounding gives on the way from
// nothing up to the largest rest size times the overshoot (labels that scale in and bounce pass
// through them), largest first. No GL here.
#pragma once

#include <functional>
#include <span>
#include <string_view>
#include <vector>

namespace engine::ui {

struct GlyphPlan {
    std::vector<char32_t> codePoints;  ///< sorted, each once, no spaces or control characters
    std::vector<int> pixelSizes;       ///< each once, in the order to render them

    /// The locale table's characters and `extra`'s (UTF-8).
    static std::vector<char32_t> ContentCodePoints(std::string_view extra);
    /// `restPixelsPerEm`: each label's pixels per em at rest; `quantize` rounds a size as the
    /// atlas does (and caps it).
    static std::vector<int> PixelSizes(std::span<const float> restPixelsPerEm, float overshoot,
                                       const std::function<int(float)>& quantize);
};

}  // namespace engine::ui
