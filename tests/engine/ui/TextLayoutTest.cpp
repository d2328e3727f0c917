/*
 * Checks how parsed text is placed in a rect: where lines break, how the block is aligned, and
 * which quads come out. Text goes through Parse and then Layout, which measures with fixed font
 * metrics, so positions can be worked out by hand and compared exactly. Y grows upward: the first
 * baseline is the block's top less the ascent, and later lines lie lower. Spaces and breaks move
 * the pen or the line but give no quad, so the tests rebuild lines from the quads' positions.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/FontMetrics.hpp"
#include "engine/ui/TextLayout.hpp"
#include "engine/ui/Utf8.hpp"

using engine::Color;
using engine::Vec2;
using namespace engine::ui;

namespace {

// Font size 10 with the fixed metrics: narrow characters 5 wide, wide ones 10, lines 12 apart,
// baseline 10 below the line's top, sprites 12 square.
constexpr float kFontSize = 10.0f;
constexpr Color kLabelColor{0.1f, 0.2f, 0.3f, 1.0f};

class TextLayoutTest : public testing::Test {
protected:
    // The settings are a copy, and its font size is overwritten, so a size set by a test has no
    // effect. Parse must come first, since Layout reads the runs it leaves in text.
    void Lay(const std::string& source, Rect rect, TextLayoutSettings settings = {}) {
        settings.fontSize = kFontSize;
        text.Parse(source, kLabelColor);
        layout.Layout(text, settings, rect, metrics);
    }

    // The laid-out text line by line, as the baselines group the quads; a gap reads as one space.
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        float baseline = 0.0f;
        float penEnd = 0.0f;
        for (const GlyphQuad& q : layout.Quads()) {
            // A sprite's y is the bottom of its square, not the baseline (88 against 90 in the
            // sprite test), so counting it would start a false line.
            if (q.IsSprite()) continue;
            if (lines.empty() || q.position.y != baseline) {
                lines.emplace_back();
            } else if (q.position.x > penEnd) {
                // Spaces have no quads, so they show up as a pen position beyond the end of the
                // last glyph; several in a row still read as one.
                lines.back() += ' ';
            }
            baseline = q.position.y;
            penEnd = q.position.x + q.advance;
            AppendUtf8(q.codePoint, lines.back());
        }
        return lines;
    }

    // These live for a whole test, so a second Lay works on the same buffers.
    FixedFontMetrics metrics;
    RichText text;
    TextLayout layout;
};

}  // namespace

TEST(FixedFontMetricsTest, GivesHalfAnEmForNarrowAndAnEmForWideCharacters) {
    FixedFontMetrics metrics;
    EXPECT_FLOAT_EQ(metrics.Advance(U'a', 20.0f), 10.0f);
    EXPECT_FLOAT_EQ(metrics.Advance(U'总', 20.0f), 20.0f);
    EXPECT_FLOAT_EQ(metrics.Advance(U'：', 20.0f), 20.0f);
    EXPECT_FLOAT_EQ(metrics.Advance(U'\t', 20.0f), 0.0f);
    EXPECT_FLOAT_EQ(metrics.LineHeight(20.0f), 24.0f);
    EXPECT_FLOAT_EQ(metrics.Ascent(20.0f), 20.0f);
    EXPECT_FLOAT_EQ(metrics.SpriteAdvance(0, 20.0f), 24.0f);
}

TEST_F(TextLayoutTest, SingleLineAtTheTopLeft) {
    Lay("ab", {{0, 0}, {100, 50}});
    ASSERT_EQ(layout.Quads().size(), 2u);
    EXPECT_EQ(layout.Quads()[0].codePoint, U'a');
    // The rect's top is 50 and the ascent 10, so the baseline is at 40.
    EXPECT_EQ(layout.Quads()[0].position, (Vec2{0, 40}));
    EXPECT_EQ(layout.Quads()[1].position, (Vec2{5, 40}));
    EXPECT_FLOAT_EQ(layout.Quads()[1].size, kFontSize);
    EXPECT_EQ(layout.Quads()[1].color, kLabelColor);
    EXPECT_EQ(layout.Size(), (Vec2{10, 12}));
    EXPECT_FLOAT_EQ(layout.PreferredWidth(), 10.0f);
    EXPECT_EQ(layout.LineCount(), 1);
}

TEST_F(TextLayoutTest, AlignsTheBlockInsideTheRect) {
    struct Case {
        HorizontalAlignment horizontal;
        VerticalAlignment vertical;
        Vec2 firstPen;
    };
    // Rect (20, 10)..(120, 60): "ab" is 10 wide and one 12-high line.
    const Case cases[] = {
        {HorizontalAlignment::Left, VerticalAlignment::Top, {20, 50}},
        {HorizontalAlignment::Center, VerticalAlignment::Top, {65, 50}},
        {HorizontalAlignment::Right, VerticalAlignment::Top, {110, 50}},
        {HorizontalAlignment::Left, VerticalAlignment::Middle, {20, 31}},
        {HorizontalAlignment::Center, VerticalAlignment::Middle, {65, 31}},
        {HorizontalAlignment::Right, VerticalAlignment::Bottom, {110, 12}},
    };
    // Traced for the middle: the rect's centre is 35, half of the 12-high block puts its top at
    // 41, and the ascent brings the baseline to 31. Centred horizontally, the spare 90 is halved:
    // 20 + 45 = 65.
    for (const Case& c : cases) {
        TextLayoutSettings settings;
        settings.horizontal = c.horizontal;
        settings.vertical = c.vertical;
        Lay("ab", {{20, 10}, {120, 60}}, settings);
        ASSERT_FALSE(layout.Quads().empty());
        EXPECT_EQ(layout.Quads()[0].position, c.firstPen)
            << static_cast<int>(c.horizontal) << "/" << static_cast<int>(c.vertical);
    }
}

TEST_F(TextLayoutTest, ExplicitLineBreaksAlignEachLine) {
    TextLayoutSettings settings;
    settings.horizontal = HorizontalAlignment::Center;
    settings.vertical = VerticalAlignment::Middle;
    Lay("37米\n<color #FACC07>新纪录！</color>", {{0, 0}, {100, 100}}, settings);
    EXPECT_EQ(layout.LineCount(), 2);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"37米", "新纪录！"}));
    const auto& quads = layout.Quads();
    ASSERT_EQ(quads.size(), 7u);
    EXPECT_EQ(quads[0].position, (Vec2{40, 52}));  // 20 wide, block of 24 centred: top at 62
    EXPECT_EQ(quads[3].position, (Vec2{30, 40}));  // 40 wide
    EXPECT_NE(quads[3].color, kLabelColor);
    EXPECT_EQ(layout.Size(), (Vec2{40, 24}));
}

TEST_F(TextLayoutTest, EmptyTextAndTrailingBreaks) {
    Lay("", {{0, 0}, {100, 100}});
    EXPECT_EQ(layout.LineCount(), 0);
    EXPECT_EQ(layout.Size(), (Vec2{0, 0}));
    EXPECT_TRUE(layout.Quads().empty());

    Lay("a\n", {{0, 0}, {100, 100}});
    // The break opens a second line even with nothing on it, while empty text has no line at all.
    EXPECT_EQ(layout.LineCount(), 2);
    EXPECT_FLOAT_EQ(layout.PreferredHeight(), 24.0f);
}

TEST_F(TextLayoutTest, WrapsLines) {
    struct Case {
        const char* name;
        const char* text;
        float width;
        std::vector<std::string> lines;
    };
    // Widths are 5 for narrow and 10 for wide characters. In the punctuation case three characters
    // take 30 and the mark would reach 40; as it may not begin a line, the character before it
    // moves down too. A word longer than a line starts on a fresh line before it is split, and a
    // line exactly as wide as the rect still fits.
    const Case cases[] = {
        {"between words", "aa bb cc", 27, {"aa bb", "cc"}},
        {"a word that fits exactly", "aaaa bbbb", 20, {"aaaa", "bbbb"}},
        {"inside a word too long for a line", "abcdefgh", 20, {"abcd", "efgh"}},
        {"a long word after a short one", "a bcdefgh", 20, {"a", "bcde", "fgh"}},
        {"CJK anywhere", "新纪录新纪录", 35, {"新纪录", "新纪录"}},
        {"closing punctuation stays with its word", "新纪录！", 35, {"新纪", "录！"}},
        {"CJK next to latin", "获得：120", 35, {"获得：", "120"}},
        {"explicit and wrapped breaks", "aa bb\ncc dd", 15, {"aa", "bb", "cc", "dd"}},
        {"no wrap needed", "aa bb", 100, {"aa bb"}},
    };
    for (const Case& c : cases) {
        TextLayoutSettings settings;
        settings.wrap = true;
        Lay(c.text, {{0, 0}, {c.width, 100}}, settings);
        EXPECT_EQ(Lines(), c.lines) << c.name;
        EXPECT_EQ(layout.LineCount(), static_cast<int>(c.lines.size())) << c.name;
    }
}

TEST_F(TextLayoutTest, SpacesAtAWrapDoNotCountTowardsAlignment) {
    TextLayoutSettings settings;
    settings.wrap = true;
    settings.horizontal = HorizontalAlignment::Right;
    Lay("aaaa   bb", {{0, 0}, {20, 100}}, settings);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"aaaa", "bb"}));
    EXPECT_FLOAT_EQ(layout.Quads()[0].position.x, 0.0f);
    // Quad 4 is the first "b", as the spaces give no quads; its line is 10 wide in a rect of 20.
    // The preferred width is that of the unwrapped text with its spaces, 9 * 5 = 45.
    EXPECT_FLOAT_EQ(layout.Quads()[4].position.x, 10.0f);
    EXPECT_FLOAT_EQ(layout.Size().x, 20.0f);
    EXPECT_FLOAT_EQ(layout.PreferredWidth(), 45.0f);
}

// A line takes at least one glyph even if it does not fit; otherwise wrapping could not move
// forward.
TEST_F(TextLayoutTest, WrappingInAZeroWidthRectPutsOneGlyphOnEachLine) {
    TextLayoutSettings settings;
    settings.wrap = true;
    Lay("ab 总", {{0, 0}, {0, 0}}, settings);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"a", "b", "总"}));
}

TEST_F(TextLayoutTest, SpritesAreSquaresOnTheLine) {
    Lay("获得： 12<sprite index=0>", {{0, 0}, {200, 100}});
    const auto& quads = layout.Quads();
    ASSERT_EQ(quads.size(), 6u);  // the space has no quad
    const GlyphQuad& coin = quads.back();
    EXPECT_TRUE(coin.IsSprite());
    EXPECT_EQ(coin.spriteIndex, 0);
    EXPECT_EQ(coin.codePoint, 0u);
    EXPECT_FLOAT_EQ(coin.size, 12.0f);
    EXPECT_EQ(coin.position, (Vec2{45, 88}));  // after 30 + 5 + 10; the line spans 88..100
    EXPECT_EQ(coin.color, (Color{1, 1, 1, 1}));
    EXPECT_FLOAT_EQ(layout.PreferredWidth(), 57.0f);
}

TEST_F(TextLayoutTest, RelayingOutAChangingTextReusesItsBuffers) {
    TextLayoutSettings settings;
    settings.wrap = true;
    // The longest value comes first, so its 9 quads are enough room for the later ones. It also
    // brings wrapping into play: 30 + 5 + 25 fills the width of 60, leaving no room for the
    // 12-wide sprite.
    Lay("<color #FACC07>总计：</color> 99999<sprite index=0>", {{0, 0}, {60, 100}}, settings);
    const GlyphQuad* quads = layout.Quads().data();
    for (int value = 0; value < 99999; value += 1234) {
        Lay("<color #FACC07>总计：</color> " + std::to_string(value) + "<sprite index=0>", {{0, 0}, {60, 100}},
            settings);
        // The same address after each layout shows the quad buffer was not reallocated; ASSERT
        // stops at the first change.
        ASSERT_EQ(layout.Quads().data(), quads);
    }
}
