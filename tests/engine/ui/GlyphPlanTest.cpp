// What the glyph atlas renders ahead: the locale table's characters and the content's extras, at
// the sizes labels rest at first and then every size they pass through while they scale in.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/content/Localization.hpp"
#include "engine/ui/GlyphPlan.hpp"

namespace rw::test {
namespace {

using engine::Json;
using engine::Localization;
using engine::ui::GlyphPlan;

TEST(GlyphPlan, CharactersOfEveryLanguageWithoutTagsOrSpacesEachOnce) {
    Localization::LoadFrom(Json::parse(R"({"default": "zh",
        "languages": [{"code": "zh", "name": "中文"}, {"code": "en", "name": "English"}],
        "strings": {"a": {"zh": "<color #FACC07>金币</color>　{0}", "en": "Go <sprite index=0>!"},
                    "b": {"zh": "金", "en": "oG"}}})"),
                           "locale.json");
    const std::vector<char32_t> got = GlyphPlan::ContentCodePoints("0.9 金");
    Localization::Unload();
    // Tags, the sprite tag and spaces (also the wide one) draw no glyph; "{0}" stays (a text may show it).
    const std::u32string expected = U"!.09Go{}币金";
    EXPECT_EQ(std::u32string(got.begin(), got.end()), expected);
}

TEST(GlyphPlan, RestSizesFirstThenEverySizePassedOnTheWayLargestFirst) {
    // Rounds as the atlas does: whole pixels up to 24, steps of 4 up to 64, capped at 48 here.
    const auto quantize = [](float pixels) {
        const float q = pixels <= 24.0f ? std::round(pixels) : std::round(pixels / 4.0f) * 4.0f;
        return std::clamp(static_cast<int>(q), 1, 48);
    };
    struct Case {
        const char* name;
        std::vector<float> rest;
        float overshoot;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"one label", {6.2f}, 1.0f, {6, 5, 4, 3, 2, 1}},
        {"rest sizes once each, largest first", {3.0f, 5.0f, 3.2f}, 1.0f, {5, 3, 4, 2, 1}},
        {"overshoot reaches past the largest rest size", {22.0f}, 1.25f, {22, 28, 24, 23, 21, 20, 19, 18, 17,
                                                                          16, 15, 14, 13, 12, 11, 10, 9,  8,
                                                                          7,  6,  5,  4,  3,  2,  1}},
        {"steps of the rounding, capped", {44.0f}, 1.2f, {44, 48, 40, 36, 32, 28, 24, 23, 22, 21, 20, 19, 18, 17, 16,
                                                          15, 14, 13, 12, 11, 10, 9,  8,  7,  6,  5,  4,  3,  2,  1}},
        {"no labels, nothing", {}, 1.2f, {}},
        {"labels of no size are left out", {0.0f, 2.0f}, 1.0f, {2, 1}},
    };
    for (const Case& c : cases) EXPECT_EQ(GlyphPlan::PixelSizes(c.rest, c.overshoot, quantize), c.expected) << c.name;
}

}  // namespace
}  // namespace rw::test
