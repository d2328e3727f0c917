// The font shipped in content (a subset cut by tools/font_subset.py) must look exactly like the face it
// was cut from: same metrics, and the same coverage bitmaps at the sizes the UI uses, so desktop
// screenshots do not change and the browser shows what the desktop shows. Whether every text of the
// content has a glyph in it is checked by `tools/font_subset.py --check` (a ctest of its own).
#ifdef ROOTWARD_HAS_WINDOW

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <vector>

#include "engine/content/Content.hpp"
#include "engine/platform/freetype/FreeTypeFont.hpp"
#include "engine/shell/PlatformSettings.hpp"
#include "engine/ui/Utf8.hpp"

namespace {

const char* kSystemFont = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";

std::vector<unsigned char> Copy(const engine::GlyphBitmap& g) {
    std::vector<unsigned char> rows;
    for (int y = 0; y < g.height; ++y)
        rows.insert(rows.end(), g.pixels + y * g.pitch, g.pixels + y * g.pitch + g.width);
    return rows;
}

TEST(ShippedFontTest, IsTheFirstChoiceAndDrawsLikeTheSystemFace) {
    const engine::RenderSettings render = engine::RenderSettings::Load();
    ASSERT_FALSE(render.font.search.empty());
    const engine::FontCandidate& shipped = render.font.search.front();
    ASSERT_FALSE(std::filesystem::path(shipped.file).is_absolute()) << "the first choice is the content's own font";
    auto subset = engine::FreeTypeFont::OpenFile(engine::Content::Resolve(shipped.file), shipped.face);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(kSystemFont, ec)) GTEST_SKIP() << "fonts-noto-cjk is not installed";
    auto full = engine::FreeTypeFont::OpenFile(kSystemFont, 2);

    EXPECT_EQ(subset->FamilyName(), full->FamilyName());
    EXPECT_FLOAT_EQ(subset->LineHeight(40.0f), full->LineHeight(40.0f));
    EXPECT_FLOAT_EQ(subset->Ascent(40.0f), full->Ascent(40.0f));

    std::ifstream in(engine::Content::Resolve("fonts/characters.txt"));
    std::stringstream text;
    text << in.rdbuf();
    std::vector<char32_t> chars;
    engine::ui::DecodeUtf8(text.str(), chars);
    for (char32_t c = U'!'; c < 0x7F; ++c) chars.push_back(c);
    ASSERT_GT(chars.size(), 95u) << "characters.txt lists the content's non-ASCII characters";

    for (const int pixels : {16, 32, 64}) {
        for (const char32_t c : chars) {
            if (c == U'\n') continue;
            SCOPED_TRACE(testing::Message()
                         << "U+" << std::hex << static_cast<unsigned>(c) << std::dec << " at " << pixels << " px");
            ASSERT_TRUE(subset->HasGlyph(c));
            EXPECT_FLOAT_EQ(subset->Advance(c, 40.0f), full->Advance(c, 40.0f));
            engine::GlyphBitmap a;
            engine::GlyphBitmap b;
            ASSERT_TRUE(subset->Rasterize(c, pixels, a));
            const std::vector<unsigned char> drawn = Copy(a);
            ASSERT_TRUE(full->Rasterize(c, pixels, b));
            EXPECT_EQ(a.width, b.width);
            EXPECT_EQ(a.height, b.height);
            EXPECT_EQ(a.left, b.left);
            EXPECT_EQ(a.top, b.top);
            EXPECT_TRUE(drawn == Copy(b)) << "the subset must keep the hints";
        }
    }
}

}  // namespace

#endif
