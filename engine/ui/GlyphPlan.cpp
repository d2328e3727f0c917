/*
 * Builds the two lists an atlas is filled from. Characters are pooled from each localized text,
 * parsed as rich text, and from the decoded extra string, then filtered, sorted and made unique in
 * one go. Sizes pass through the caller's quantize, so sizes that round alike become one entry.
 */
#include "engine/ui/GlyphPlan.hpp"

#include <algorithm>
#include <cmath>

#include "engine/content/Localization.hpp"
#include "engine/ui/RichText.hpp"
#include "engine/ui/Utf8.hpp"

namespace engine::ui {

std::vector<char32_t> GlyphPlan::ContentCodePoints(std::string_view extra) {
    std::vector<char32_t> all;
    RichText parsed;
    Localization::ForEachText([&](std::string_view text) {
        // The colour has no effect here, since only the code points are read from the parse.
        parsed.Parse(text, Color{1, 1, 1, 1});
        all.insert(all.end(), parsed.CodePoints().begin(), parsed.CodePoints().end());
    });
    std::vector<char32_t> decoded;
    DecodeUtf8(extra, decoded);
    all.insert(all.end(), decoded.begin(), decoded.end());
    std::erase_if(all, [](char32_t c) { return c <= 0x20 || c == 0x7F || c == 0x3000; });
    std::sort(all.begin(), all.end());
    all.erase(std::unique(all.begin(), all.end()), all.end());
    return all;
}

std::vector<int> GlyphPlan::PixelSizes(std::span<const float> restPixelsPerEm, float overshoot,
                                       const std::function<int(float)>& quantize) {
    std::vector<int> rest;
    float largest = 0.0f;
    for (const float pixels : restPixelsPerEm) {
        // The negated comparison skips NaN along with zero and negative sizes.
        if (!(pixels > 0.0f)) continue;
        rest.push_back(quantize(pixels));
        largest = std::max(largest, pixels);
    }
    std::sort(rest.begin(), rest.end(), std::greater<>());
    rest.erase(std::unique(rest.begin(), rest.end()), rest.end());

    // Every size the rounding gives up to the top: it is monotonic, so a step of one pixel finds them all.
    std::vector<int> passing;
    const float top = largest * std::max(overshoot, 1.0f);
    // With a largest size of 30 and an overshoot of 1.25 the top is 37.5, so the loop runs to 38
    // and min() makes the last step exactly 37.5. Without a usable rest size the top is 0 and
    // nothing is added.
    for (float pixels = 1.0f; pixels <= std::ceil(top); pixels += 1.0f) {
        const int size = quantize(std::min(pixels, top));
        if (std::find(rest.begin(), rest.end(), size) == rest.end() &&
            std::find(passing.begin(), passing.end(), size) == passing.end())
            passing.push_back(size);
    }
    std::sort(passing.begin(), passing.end(), std::greater<>());
    rest.insert(rest.end(), passing.begin(), passing.end());
    return rest;
}

}  // namespace engine::ui
