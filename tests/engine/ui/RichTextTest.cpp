/*
 * Checks how a label's bytes become drawable pieces: UTF-8 is decoded with bad input replaced, and
 * the string is split into runs of coloured text, sprites and line breaks. Parse fills a list of
 * runs and a store of code points, and RunText gives the stretch of that store belonging to one
 * run. Two rules recur: a tag that is not well formed stays visible as text, and bad bytes turn
 * into replacement characters without swallowing what follows them. One object can be parsed into
 * again, and its buffers are then reused.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/RichText.hpp"
#include "engine/ui/Utf8.hpp"

using engine::Color;
using namespace engine::ui;

namespace {

constexpr Color kLabelColor{0.2f, 0.3f, 0.4f, 1.0f};
// Parsed channels are bytes over 255, so this is compared through ExpectColorNear to allow for
// rounding; the label colour passes through unchanged and is compared exactly.
constexpr Color kGold{0xFA / 255.0f, 0xCC / 255.0f, 0x07 / 255.0f, 1.0f};

std::string Encode(const std::vector<char32_t>& codePoints) {
    std::string out;
    for (char32_t c : codePoints) AppendUtf8(c, out);
    return out;
}

// The runs written back as text: sprites as "[sprite N]", breaks as "\n".
std::string Describe(const RichText& text) {
    std::string out;
    for (const RichTextRun& run : text.Runs()) {
        if (run.kind == RichTextRunKind::LineBreak) out += '\n';
        if (run.kind == RichTextRunKind::Sprite) out += "[sprite " + std::to_string(run.spriteIndex) + "]";
        // Runs of sprites and breaks hold no code points, so this adds nothing to the markers
        // written above.
        for (char32_t c : text.RunText(run)) AppendUtf8(c, out);
    }
    return out;
}

void ExpectColorNear(Color expected, Color actual) {
    EXPECT_NEAR(expected.r, actual.r, 1e-6f);
    EXPECT_NEAR(expected.g, actual.g, 1e-6f);
    EXPECT_NEAR(expected.b, actual.b, 1e-6f);
    EXPECT_NEAR(expected.a, actual.a, 1e-6f);
}

}  // namespace

// --- UTF-8 -----------------------------------------------------------------------------------------

TEST(Utf8Test, DecodesOneToFourByteSequences) {
    std::vector<char32_t> out;
    // E6 80 BB carries the bits 0110, 000000 and 111011, which join to 0x603B.
    DecodeUtf8("A\xC3\xA9\xE6\x80\xBB\xF0\x9F\x8C\xB1", out);  // A é 总 🌱
    EXPECT_EQ(out, (std::vector<char32_t>{U'A', 0xE9, 0x603B, 0x1F331}));
}

TEST(Utf8Test, InvalidBytesBecomeReplacementCharacters) {
    constexpr char32_t R = kReplacementCharacter;
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<char32_t> expected;
    };
    // A cut-off sequence that was valid so far becomes one replacement (E6 80), while bytes that
    // could not continue it count separately: 80 may not follow E0, so E0 80 AF gives three. The
    // byte that ends a sequence early is decoded afresh, as C3 A9 is after E6. Literals are split
    // before "a" because a hex escape would take it as another digit.
    const Case cases[] = {
        {"stray continuation",
         "\x80"
         "a",
         {R, U'a'}},
        {"overlong two bytes", "\xC0\xAF", {R, R}},
        {"overlong three bytes", "\xE0\x80\xAF", {R, R, R}},
        {"surrogate", "\xED\xA0\x80", {R, R, R}},
        {"above U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}},
        {"invalid lead F5",
         "\xF5"
         "a",
         {R, U'a'}},
        {"truncated at the end", "a\xE6\x80", {U'a', R}},
        {"truncated before ASCII",
         "\xE6\x80"
         "a",
         {R, U'a'}},
        {"truncated before a new lead", "\xE6\xC3\xA9", {R, 0xE9}},
        {"lone lead at the end", "\xF0", {R}},
    };
    for (const Case& c : cases) {
        std::vector<char32_t> out;
        DecodeUtf8(c.bytes, out);
        EXPECT_EQ(out, c.expected) << c.name;
    }
}

TEST(Utf8Test, EncodingRoundTrips) {
    // The numbers sit on the edges of the encoded lengths: 0x7FF is the last code point in two
    // bytes, 0x800 the first in three, 0xFFFF the last in three and 0x10000 the first in four.
    const std::vector<char32_t> codePoints{U'a', 0x7FF, 0x800, 0xFFFF, 0x10000, 0x10FFFF, U'总', U'！'};
    std::vector<char32_t> decoded;
    DecodeUtf8(Encode(codePoints), decoded);
    EXPECT_EQ(decoded, codePoints);
    // A surrogate and a value past 0x10FFFF have no encoding, so both come out as U+FFFD, EF BF BD
    // in bytes.
    EXPECT_EQ(Encode({0xD800, 0x110000}), "\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(Utf8Test, ClassifiesWideAndNoLineStartCharacters) {
    EXPECT_TRUE(IsWideCodePoint(U'总'));
    EXPECT_TRUE(IsWideCodePoint(U'！'));
    EXPECT_TRUE(IsWideCodePoint(U'。'));
    EXPECT_FALSE(IsWideCodePoint(U'a'));
    EXPECT_FALSE(IsWideCodePoint(0xE9));
    EXPECT_TRUE(IsNoLineStart(U'！'));
    EXPECT_TRUE(IsNoLineStart(U'.'));
    // The two properties are separate: a wide character may still begin a line.
    EXPECT_FALSE(IsNoLineStart(U'总'));
}

// --- Rich text ---------------------------------------------------------------------------------------

TEST(RichTextTest, PlainTextIsOneRunInTheLabelColour) {
    RichText text;
    text.Parse("获得： 120", kLabelColor);
    ASSERT_EQ(text.Runs().size(), 1u);
    EXPECT_EQ(text.Runs()[0].kind, RichTextRunKind::Text);
    EXPECT_EQ(text.Runs()[0].color, kLabelColor);
    // The count is in code points, 3 + 1 + 3; the same text takes 13 bytes.
    EXPECT_EQ(text.Runs()[0].count, 7u);
    EXPECT_EQ(Describe(text), "获得： 120");
}

TEST(RichTextTest, EmptyTextHasNoRuns) {
    RichText text;
    text.Parse("", kLabelColor);
    EXPECT_TRUE(text.Runs().empty());
    EXPECT_TRUE(text.CodePoints().empty());
}

TEST(RichTextTest, TotalLineSplitsIntoGoldTextPlainTextAndCoin) {
    RichText text;
    text.Parse("<color #FACC07>总计：</color> 1.2K<sprite index=0>", kLabelColor);
    const auto& runs = text.Runs();
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(Encode({text.RunText(runs[0]).begin(), text.RunText(runs[0]).end()}), "总计：");
    ExpectColorNear(kGold, runs[0].color);
    EXPECT_EQ(Encode({text.RunText(runs[1]).begin(), text.RunText(runs[1]).end()}), " 1.2K");
    EXPECT_EQ(runs[1].color, kLabelColor);
    EXPECT_EQ(runs[2].kind, RichTextRunKind::Sprite);
    EXPECT_EQ(runs[2].spriteIndex, 0);
}

TEST(RichTextTest, NestedColoursRestoreTheOuterOne) {
    RichText text;
    // Colours nest like a stack: closing green returns to red, not to the label's colour. Hex
    // digits may be in either case.
    text.Parse("a<color #FF0000>b<color #00ff00>c</color>d</color>e", kLabelColor);
    const Color red{1, 0, 0, 1};
    const Color green{0, 1, 0, 1};
    const std::vector<Color> expected{kLabelColor, red, green, red, kLabelColor};
    ASSERT_EQ(text.Runs().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(text.Runs()[i].color, expected[i]) << "run " << i;
        EXPECT_EQ(text.Runs()[i].count, 1u);
    }
    EXPECT_EQ(Describe(text), "abcde");
}

TEST(RichTextTest, ColourAlphaIsScaledByTheLabelAlpha) {
    RichText text;
    text.Parse("<color #FF000080>a</color><color #00FF00>b", Color{1, 1, 1, 0.5f});
    ASSERT_EQ(text.Runs().size(), 2u);
    // The tag's alpha is multiplied by the label's: 128 / 255 * 0.5 is about 0.251. Six digits
    // mean a full tag alpha, leaving 0.5.
    EXPECT_NEAR(text.Runs()[0].color.a, 0x80 / 255.0f * 0.5f, 1e-6f);
    EXPECT_NEAR(text.Runs()[1].color.a, 0.5f, 1e-6f);
}

TEST(RichTextTest, UnclosedColourRunsToTheEnd) {
    RichText text;
    text.Parse("<color #FF0000>abc", kLabelColor);
    ASSERT_EQ(text.Runs().size(), 1u);
    EXPECT_EQ(text.Runs()[0].color, (Color{1, 0, 0, 1}));
}

TEST(RichTextTest, MalformedTagsShowAsLiteralText) {
    // A colour needs exactly 6 or 8 hex digits after "#", and a sprite index has 1 to 4 digits
    // with nothing after them. Names are case-sensitive, and a closing tag with no colour open is
    // text as well. The input must come back whole, in the label's colour, so a rejected tag may
    // not leave its colour behind.
    const char* cases[] = {
        "<color #12>x",
        "<color #1234567>x",
        "<color #FACC07AABB>x",
        "<color #GGCC07>x",
        "<color FACC07>x",
        "<color=#FACC07>x",
        "<COLOR #FACC07>x",
        "<color #FACC07",
        "</color>x",
        "x</color></color>",
        "<sprite index=x>",
        "<sprite index=>",
        "<sprite index=-1>",
        "<sprite index=12345>",
        "<sprite index=3",
        "<sprite index=3 >",
        "<sprite=0>",
        "<b>bold</b>",
        "<",
        "a<",
        "<>",
        "<<>>",
        "< color #FACC07>x",
        "<color #>x",
    };
    for (const char* input : cases) {
        RichText text;
        text.Parse(input, kLabelColor);
        EXPECT_EQ(Describe(text), input) << input;
        for (const RichTextRun& run : text.Runs()) {
            EXPECT_EQ(run.kind, RichTextRunKind::Text) << input;
            EXPECT_EQ(run.color, kLabelColor) << input;
        }
    }
}

TEST(RichTextTest, ALiteralAngleBracketDoesNotSwallowTheTagAfterIt) {
    RichText text;
    text.Parse("1<2<color #FF0000>!</color>", kLabelColor);
    // The literal "<" joins the text around it, so "1<2" is a single run, and the search for a tag
    // has to start again at the second "<".
    ASSERT_EQ(text.Runs().size(), 2u);
    EXPECT_EQ(Describe(text), "1<2!");
    EXPECT_EQ(text.Runs()[1].color, (Color{1, 0, 0, 1}));
}

TEST(RichTextTest, SpritesKeepTheirColoursButFadeWithTheLabel) {
    RichText text;
    text.Parse("<color #FACC07>x<sprite index=12></color><sprite index=0><sprite index=9999>", Color{0, 0, 0, 0.25f});
    const auto& runs = text.Runs();
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(Describe(text), "x[sprite 12][sprite 0][sprite 9999]");
    // Run 0 is the gold "x", so the check starts after it. Sprites take white rather than the tag
    // or label colour, with the label's alpha of 0.25; two in a row remain separate runs.
    for (std::size_t i = 1; i < runs.size(); ++i) {
        EXPECT_EQ(runs[i].kind, RichTextRunKind::Sprite);
        EXPECT_EQ(runs[i].color, (Color{1, 1, 1, 0.25f}));
    }
}

TEST(RichTextTest, LineBreaksAreRunsOfTheirOwn) {
    RichText text;
    text.Parse("37米\n<color #FACC07>新纪录！</color>\n\n", kLabelColor);
    const auto& runs = text.Runs();
    // Text, break, gold text, break, break: neighbouring breaks are not merged, so blank lines
    // survive to the layout.
    ASSERT_EQ(runs.size(), 5u);
    EXPECT_EQ(runs[1].kind, RichTextRunKind::LineBreak);
    ExpectColorNear(kGold, runs[2].color);
    EXPECT_EQ(runs[3].kind, RichTextRunKind::LineBreak);
    EXPECT_EQ(runs[4].kind, RichTextRunKind::LineBreak);
    EXPECT_EQ(Describe(text), "37米\n新纪录！\n\n");
}

TEST(RichTextTest, InvalidUtf8InsideColouredTextIsReplaced) {
    RichText text;
    text.Parse("<color #FF0000>\xFF\xE6\x80</color>ok", kLabelColor);
    // FF gives one replacement and the cut-off E6 80 another. The "<" that cuts it short must
    // still open the closing tag, or "ok" would stay red and there would be one run.
    ASSERT_EQ(text.Runs().size(), 2u);
    EXPECT_EQ(text.RunText(text.Runs()[0]).size(), 2u);
    EXPECT_EQ(text.RunText(text.Runs()[0])[0], kReplacementCharacter);
    EXPECT_EQ(Describe(text), "\xEF\xBF\xBD\xEF\xBF\xBDok");
}

TEST(RichTextTest, OverlongTextIsCutAtTheByteLimit) {
    RichText text;
    // One byte per character makes the byte limit and the code point count the same number here.
    text.Parse(std::string(RichText::kMaxTextBytes + 100, 'a'), kLabelColor);
    EXPECT_EQ(text.CodePoints().size(), RichText::kMaxTextBytes);
}

TEST(RichTextTest, ReparsingACountingLabelReusesItsBuffers) {
    RichText text;
    // The first text is the longest, with six digits against at most five in the loop, so later
    // parses fit in the storage it reserved. Unchanged data pointers show that nothing was
    // reallocated. The last value is 777 * 128 = 99456.
    text.Parse("<color #FACC07>总计：</color> 100000<sprite index=0>", kLabelColor);
    const RichTextRun* runs = text.Runs().data();
    const char32_t* codePoints = text.CodePoints().data();
    for (int value = 0; value < 100000; value += 777) {
        text.Parse("<color #FACC07>总计：</color> " + std::to_string(value) + "<sprite index=0>", kLabelColor);
        ASSERT_EQ(text.Runs().data(), runs);
        ASSERT_EQ(text.CodePoints().data(), codePoints);
    }
    EXPECT_EQ(Describe(text), "总计： 99456[sprite 0]");
}
