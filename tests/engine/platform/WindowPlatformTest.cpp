// The window's pieces that need no display (built headless too): game-area fitting, pointer
// mapping, the floating joystick, input scripts, screenshot options, 9-slices, the sprite sheet and
// the world matrices.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "app/TemporaryFolder.hpp"
#include "engine/content/Content.hpp"
#include "engine/haptics/HapticsBackend.hpp"
#include "engine/input/FloatingJoystick.hpp"
#include "engine/input/InputScript.hpp"
#include "engine/render/GameViewport.hpp"
#include "engine/render/RenderMath.hpp"
#include "engine/shell/PlatformSettings.hpp"
#include "engine/shell/PlayOptions.hpp"
#include "engine/ui/NineSlice.hpp"
#include "engine/ui/SpriteSheet.hpp"

namespace rw::test {
namespace {

using namespace engine;

// Checks the window's and renderer's helper code against results worked out by hand. Most tests
// pass plain values or inline JSON to one function or class and share nothing. The exception is
// the content root, which is global: ContentFilesTest points it at a temporary folder and clears
// it again, and the settings test that loads the game's real content relies on that clearing.
TEST(GameViewportTest, PortraitFillsWiderLetterboxes) {
    struct Case {
        int width, height;
        PixelRect expected;
    };
    // Anything wider than 0.5625 is cut to that aspect at full height: 1080 x 0.5625 = 607.5
    // becomes 608, and half of the remaining 1312 is the offset 656. For 1000 pixels the width
    // 562.5 becomes 563 and the offset 218.5 drops to 218. A window without width gives an empty
    // rectangle.
    const Case cases[] = {
        {540, 960, {0, 0, 540, 960}},       // exactly the widest aspect
        {1080, 2400, {0, 0, 1080, 2400}},   // a taller phone fills the screen
        {1920, 1080, {656, 0, 608, 1080}},  // landscape: a centred column
        {1000, 1000, {218, 0, 563, 1000}}, {0, 960, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FitGameViewport(c.width, c.height, 0.5625f), c.expected) << c.width << "x" << c.height;
}

TEST(GameViewportTest, WindowFractionsMapIntoTheGameAreaWithYUp) {
    const PixelRect viewport = FitGameViewport(1920, 1080, 0.5625f);
    // Half of 1920 is 960, less the area's offset of 656 that is 304.
    const Vec2 centre = WindowFractionToViewport({0.5f, 0.5f}, 1920, 1080, viewport);
    EXPECT_NEAR(centre.x, 304.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 540.0f, 1e-3f);
    // Window fractions count y from the top, the game area from the bottom, so fraction 0 lands at
    // 1080.
    const Vec2 topLeftOfArea = WindowFractionToViewport({656.0f / 1920, 0.0f}, 1920, 1080, viewport);
    EXPECT_NEAR(topLeftOfArea.x, 0.0f, 1e-3f);
    EXPECT_NEAR(topLeftOfArea.y, 1080.0f, 1e-3f);
    // There and back must give the same point, also near the edges: the area is 608 wide, so x =
    // 607 is its last column.
    for (Vec2 p : {Vec2{0, 0}, Vec2{100, 900}, Vec2{607, 1}}) {
        const Vec2 back =
            WindowFractionToViewport(ViewportToWindowFraction(p, 1920, 1080, viewport), 1920, 1080, viewport);
        EXPECT_NEAR(back.x, p.x, 1e-2f);
        EXPECT_NEAR(back.y, p.y, 1e-2f);
    }
}

TEST(FloatingJoystickTest, AppearsAtThePressAndReadsTheKnobOffset) {
    // The dead zone is a fraction of the radius: 0.1 of 100 is 10 units, so the drag by 5 below
    // reads as nothing.
    FloatingJoystick stick(100.0f, 0.1f);
    EXPECT_EQ(stick.Axes(), Vec2{});
    stick.Press({300, 400});
    EXPECT_TRUE(stick.IsHeld());
    EXPECT_EQ(stick.Center(), (Vec2{300, 400}));
    EXPECT_EQ(stick.Axes(), Vec2{}) << "no offset yet";

    stick.Drag({305, 400});
    EXPECT_EQ(stick.Axes(), Vec2{}) << "inside the dead zone";
    // 55 units are 0.55 of the radius, and (0.55 - 0.1) / 0.9 = 0.5. Without the stretch the axis
    // would jump from 0 to 0.1 at the edge of the dead zone.
    stick.Drag({355, 400});
    EXPECT_NEAR(stick.Axes().x, (0.55f - 0.1f) / 0.9f, 1e-5f) << "the range past the dead zone is stretched";
    stick.Drag({300, 100});
    EXPECT_NEAR(stick.Axes().y, -1.0f, 1e-5f) << "full down, clamped";
    EXPECT_EQ(stick.Knob(), (Vec2{300, 300})) << "the knob stays on the rim";
    // The offset is clamped by its length, not per axis: (100, 100) is about 141 long and reads as
    // roughly (0.71, 0.71), so diagonals are no faster than straight moves.
    stick.Drag({400, 500});
    EXPECT_NEAR(stick.Axes().Magnitude(), 1.0f, 1e-5f);
    EXPECT_NEAR(stick.Axes().x, stick.Axes().y, 1e-5f);

    stick.Release();
    EXPECT_FALSE(stick.IsHeld());
    EXPECT_EQ(stick.Axes(), Vec2{});
    stick.Drag({500, 500});
    EXPECT_EQ(stick.Axes(), Vec2{}) << "moves while released are ignored";
}

TEST(InputScriptTest, ParsesEventsInTimeOrderAndHandsThemOutOnce) {
    const InputScript parsed = InputScript::Parse(R"({"canvas": [540, 960], "events": [
        {"time": 1.0, "type": "pointerUp", "position": [10, 20]},
        {"time": 0.5, "type": "pointerDown", "position": [10, 20]},
        {"time": 1.0, "type": "keyDown", "key": "Left"},
        {"time": 2.0, "type": "text", "text": "十二"}]})",
                                                  "inline");
    // Taking events moves the script on, so the test works on a copy of the parsed one.
    InputScript script = parsed;
    EXPECT_EQ(script.CanvasSize(), (Vec2{540, 960}));
    ASSERT_EQ(script.Events().size(), 4u);
    EXPECT_EQ(script.Events()[0].type, ScriptEventType::PointerDown);
    EXPECT_EQ(script.Events()[1].type, ScriptEventType::PointerUp) << "equal times keep file order";
    EXPECT_EQ(script.Events()[2].key, "Left");
    EXPECT_EQ(script.TakeDue(0.4).size(), 0u);
    // An event is due at exactly its own time, so this returns the one at 0.5 and both at 1.0.
    EXPECT_EQ(script.TakeDue(1.0).size(), 3u);
    EXPECT_EQ(script.TakeDue(1.5).size(), 0u) << "never twice";
    // A late call still gets what came due since the last one, so a long frame loses no events.
    const auto last = script.TakeDue(10.0);
    ASSERT_EQ(last.size(), 1u);
    EXPECT_EQ(last[0].text, "十二");
    EXPECT_TRUE(script.Finished());
    // Without a canvas entry the size falls back to 1080 x 1920.
    EXPECT_EQ(InputScript::Parse(R"({"events": []})", "x").CanvasSize(), (Vec2{1080, 1920}));
}

TEST(InputScriptTest, ReadsWindowEventsAndKills) {
    const InputScript script = InputScript::Parse(R"({"events": [
        {"time": 1.0, "type": "window", "event": "focusLost"},
        {"time": 2.0, "type": "window", "event": "restored"},
        {"time": 3.0, "type": "kill"}]})",
                                                  "inline");
    ASSERT_EQ(script.Events().size(), 3u);
    EXPECT_EQ(script.Events()[0].type, ScriptEventType::Window);
    EXPECT_EQ(script.Events()[0].window, ScriptWindowEvent::FocusLost);
    EXPECT_EQ(script.Events()[1].window, ScriptWindowEvent::Restored);
    EXPECT_EQ(script.Events()[2].type, ScriptEventType::Kill);
}

TEST(InputScriptTest, RefusesMalformedScriptsNamingTheEvent) {
    struct Case {
        const char* json;
        const char* mentions;
    };
    // Each script has one mistake, and the message has to name the place by its path. Unknown keys
    // are refused too, in an event as well as at the top level, so a misspelt key does not pass
    // unnoticed.
    const Case cases[] = {
        {"not json", "not valid JSON"},
        {R"({"events": {}})", "events"},
        {R"({"events": [{"time": 1, "type": "jump"}]})", "events[0].type"},
        {R"({"events": [{"time": -1, "type": "keyUp", "key": "A"}]})", "events[0].time"},
        {R"({"events": [{"time": 1, "type": "pointerDown"}]})", "events[0].position"},
        {R"({"events": [{"time": 1, "type": "keyDown", "key": ""}]})", "events[0].key"},
        {R"({"events": [{"time": 1, "type": "text", "text": "a", "extra": 1}]})", "events[0].extra"},
        {R"({"canvas": [0, 10], "events": []})", "canvas"},
        {R"({"events": [], "speed": 2})", "speed"},
        {R"({"events": [{"time": 1, "type": "window"}]})", "events[0].event"},
        {R"({"events": [{"time": 1, "type": "window", "event": "dimmed"}]})", "events[0].event"},
    };
    for (const Case& c : cases) {
        try {
            InputScript::Parse(c.json, "bad.json");
            // Reached only when Parse returned without throwing.
            ADD_FAILURE() << c.json << " was accepted";
        } catch (const InputScriptError& e) {
            EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("bad.json"), std::string::npos) << e.what();
        }
    }
    // A script that cannot be opened raises the same exception type as a malformed one, so one
    // catch covers both.
    EXPECT_THROW(InputScript::Load("/nonexistent/script.json"), InputScriptError);
}

TEST(PlayOptionsTest, ScreenshotRequestsSplitAtTheFirstColon) {
    const auto ok = ParseScreenshotRequest("2.5:shots/start.png");
    ASSERT_TRUE(ok.has_value());
    EXPECT_DOUBLE_EQ(ok->seconds, 2.5);
    EXPECT_EQ(ok->file, std::filesystem::path("shots/start.png"));
    // Later colons belong to the path, so a drive letter survives.
    EXPECT_EQ(ParseScreenshotRequest("3:C:/a.png")->file, std::filesystem::path("C:/a.png"));
    // Besides missing parts and negative times, this covers what a plain number parser may let
    // through: nan, the overflowing 1e999, and the leftover s in 2s.
    for (const char* bad : {"", "3", ":a.png", "3:", "-1:a.png", "x:a.png", "nan:a.png", "1e999:a.png", "2s:a.png"})
        EXPECT_FALSE(ParseScreenshotRequest(bad).has_value()) << bad;
}

TEST(NineSliceTest, BordersKeepTheirSizeAndShrinkTogetherWhenTooBig) {
    SlicedQuad q[9];
    // The order is left, top, right, bottom, as the corner sizes below show: 10 x 20 at the top
    // left, 30 x 40 at the bottom right.
    const SliceBorders borders{10, 20, 30, 40};
    ASSERT_EQ(NineSliceQuads({{0, 0}, {200, 100}}, {100, 100}, borders, 1.0f, q), 9);
    // Rows top to bottom, columns left to right: the top-left corner first.
    EXPECT_EQ(q[0].rect, (ui::Rect{{0, 80}, {10, 100}}));
    // Rectangles have y up, but image coordinates start at the top-left corner with v down. The
    // corner covers 10/100 by 20/100 of the image.
    EXPECT_EQ(q[0].uvMin, (Vec2{0, 0}));
    EXPECT_EQ(q[0].uvMax, (Vec2{0.1f, 0.2f}));
    // What the borders leave over: x from 10 to 200 - 30, y from 40 to 100 - 20.
    EXPECT_EQ(q[4].rect, (ui::Rect{{10, 40}, {170, 80}})) << "the centre stretches";
    EXPECT_EQ(q[8].rect, (ui::Rect{{170, 0}, {200, 40}}));
    EXPECT_EQ(q[8].uvMax, (Vec2{1, 1}));

    // Twice the units per pixel, in a rect narrower than both side borders.
    const int count = NineSliceQuads({{0, 0}, {40, 200}}, {100, 100}, borders, 2.0f, q);
    // Three rows of two columns. Each axis shrinks on its own: the sides want 80 of 40 units and
    // are halved, while top and bottom want 40 + 80 = 120 of 200 and keep their size.
    EXPECT_EQ(count, 6) << "no middle column left";
    EXPECT_FLOAT_EQ(q[0].rect.max.x, 10.0f) << "20 + 60 units shrink to 10 + 30";
    EXPECT_FLOAT_EQ(q[0].rect.min.y, 160.0f) << "the top border keeps its 40 units";

    // An image size of 0 would otherwise be a divisor for the image coordinates.
    EXPECT_EQ(NineSliceQuads({{0, 0}, {10, 10}}, {0, 10}, borders, 1.0f, q), 0) << "no image, no pieces";
}

// Runs each test against an empty content folder of its own. The root is global, so TearDown must
// clear it before the folder goes away with the fixture.
class ContentFilesTest : public ::testing::Test {
protected:
    app::TemporaryFolder temp{"rw_platform_"};
    // Initialised from temp, so it has to stay declared after it.
    std::filesystem::path dir = temp.Path();
    void SetUp() override { Content::SetRoot(dir); }
    void TearDown() override { Content::SetRoot({}); }
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // when a test loads it.
    void Write(const char* name, const char* text) { std::ofstream(dir / name) << text; }
};

TEST_F(ContentFilesTest, SliceTableFindsBordersByFileName) {
    SliceTable table;
    // A missing table is allowed and leaves the table empty, unlike the malformed one below, which
    // throws.
    table.Load("missing.json");
    EXPECT_EQ(table.Size(), 0u) << "no table: nothing is sliced";
    Write("slices.json", R"({"button_green.png": [60, 30, 60, 40]})");
    table.Load("slices.json");
    // The table's key has no folder, yet the lookup with a path finds it.
    const SliceBorders* b = table.Find("sprites/button_green.png");
    ASSERT_NE(b, nullptr);
    EXPECT_FLOAT_EQ(b->bottom, 40.0f);
    EXPECT_EQ(table.Find("sprites/coin.png"), nullptr);
    // Three numbers where a border needs four.
    Write("bad.json", R"({"panel.png": [1, 2, 3]})");
    EXPECT_THROW(table.Load("bad.json"), ContentError);
}

TEST_F(ContentFilesTest, SpriteSheetIndexZeroIsTheCoinAndLabelsMayOverride) {
    Write("sheet.json", R"({"sprites": ["sprites/coin.png", "", "sprites/star.png"]})");
    SpriteSheet sheet;
    sheet.Load("sheet.json");
    ASSERT_NE(sheet.Find(0), nullptr);
    EXPECT_EQ(*sheet.Find(0), "sprites/coin.png");
    EXPECT_EQ(sheet.Find(1), nullptr) << "an empty entry names nothing";
    EXPECT_EQ(sheet.Find(3), nullptr);
    EXPECT_EQ(sheet.Find(-1), nullptr);
    // A label's own list is asked first, entry by entry: index 1 is filled here and covers the
    // sheet's empty entry, index 0 is empty.
    const std::vector<std::string> own{"", "sprites/gem.png"};
    EXPECT_EQ(*sheet.Find(1, own), "sprites/gem.png");
    EXPECT_EQ(*sheet.Find(0, own), "sprites/coin.png") << "the label's empty entry falls back to the sheet";
    Write("bad.json", R"({"sprites": [3]})");
    EXPECT_THROW(sheet.Load("bad.json"), ContentError);
}

TEST(PlatformSettingsTest, TheGamesContentLoads) {
    const WindowSettings window = WindowSettings::Load();
    // The window shows the whole 1080 × 1920 portrait canvas, without bars.
    EXPECT_GT(window.width, 0);
    // Cross-multiplied to compare the aspects exactly in whole numbers: 540 x 960 would give
    // 1036800 on both sides.
    EXPECT_EQ(window.width * 1920, window.height * 1080);
    // Gamepad rumble is looked up by the haptic type's name: every type has exactly one entry.
    EXPECT_EQ(window.rumble.size(), 5u);
    for (HapticType type : {HapticType::Selection, HapticType::Success, HapticType::Warning, HapticType::LightImpact,
                            HapticType::HeavyImpact}) {
        // Counting instead of stopping at the first match also catches duplicates. With five
        // entries in total, one for each of the five types leaves no room for an unknown name.
        int entries = 0;
        for (const auto& r : window.rumble) entries += r.type == ToString(type) ? 1 : 0;
        EXPECT_EQ(entries, 1) << ToString(type);
    }
    const RenderSettings render = RenderSettings::Load();
    EXPECT_FALSE(render.font.search.empty());
    EXPECT_GE(render.font.maxAtlasHeight, render.font.atlasHeight);
}

TEST(RenderMathTest, PerspectiveViewPutsTheGamePlaneInFrontOfTheCamera) {
    const Vec3 eye{2, -3, -10};
    // The camera sits at z = -10 and, unrotated, looks along +z: 60 degrees of vertical view,
    // width half the height, depth range 0.3 to 1000.
    const Mat4 vp = Mat4::Perspective(60, 0.5f, 0.3f, 1000) * Mat4::View(eye, {});
    const Vec3 centre = vp.TransformPoint({2, -3, 0});
    EXPECT_NEAR(centre.x, 0.0f, 1e-5f);
    EXPECT_NEAR(centre.y, 0.0f, 1e-5f);
    // The top edge of the view at distance 10 is 10 × tan(30°) above the centre; x is halved by the aspect.
    const float top = 10.0f * std::tan(30.0f * kDegToRad);
    // 10 x tan(30 degrees) is about 5.77, the half height of the view at that distance, and has to
    // land on the edge value 1.
    EXPECT_NEAR(vp.TransformPoint({2, -3 + top, 0}).y, 1.0f, 1e-4f);
    EXPECT_NEAR(vp.TransformPoint({2 + top * 0.5f, -3, 0}).x, 1.0f, 1e-4f) << "right is right, not mirrored";
    // Depth follows the OpenGL range: the near plane maps to -1, the far plane to 1.
    EXPECT_NEAR(vp.TransformPoint({2, -3, -10 + 0.3f}).z, -1.0f, 1e-4f);
    EXPECT_NEAR(vp.TransformPoint({2, -3, -10 + 1000}).z, 1.0f, 1e-3f);
    EXPECT_GT(ViewDepth(eye, {}, {0, 0, 1}), ViewDepth(eye, {}, {0, 0, 0})) << "larger z is farther";

    // The order is scale, turn, move: (1, 0, 0) becomes (2, 0, 0), then (0, 2, 0), then (1, 4, 0).
    // Moving before turning would put the point elsewhere.
    const Mat4 model = Mat4::TRS({1, 2, 0}, Quat::AroundZ(90), {2, 3, 1});
    const Vec3 p = model.TransformPoint({1, 0, 0});
    EXPECT_NEAR(p.x, 1.0f, 1e-5f);
    EXPECT_NEAR(p.y, 4.0f, 1e-5f) << "scaled by 2, turned to +y, moved";
}

TEST(RenderMathTest, TexelsPerPixelIsTheLargerStepOfTheImageAcrossTheScreen) {
    // Corners: bottom-left, top-left (shared), top-right; texels with v down from the top row.
    const float r = std::sqrt(0.5f);
    // Each case compares the quad's two sides, in texels per pixel, and expects the larger. The
    // squeezed one has 128/128 = 1 upwards and 256/128 = 2 across, so 2. The atlas slice has 20/20
    // = 1 and 200/300 = 0.67, so 1. The turned one has sides 100 pixels long for 50 texels, so 0.5
    // whatever the angle.
    struct Case {
        const char* what;
        Vec2 pixels[3];
        Vec2 texels[3];
        float expected;
    } cases[] = {
        {"drawn at its own size", {{0, 0}, {0, 64}, {64, 64}}, {{0, 64}, {0, 0}, {64, 0}}, 1.0f},
        {"stretched to twice its size", {{10, 10}, {10, 522}, {266, 522}}, {{0, 256}, {0, 0}, {128, 0}}, 0.5f},
        {"squeezed in one direction only", {{0, 0}, {0, 128}, {128, 128}}, {{0, 128}, {0, 0}, {256, 0}}, 2.0f},
        {"mirrored", {{64, 0}, {64, 64}, {0, 64}}, {{0, 32}, {0, 0}, {32, 0}}, 0.5f},
        {"turned by 45 degrees", {{100 * r, -100 * r}, {0, 0}, {100 * r, 100 * r}}, {{0, 50}, {0, 0}, {50, 0}}, 0.5f},
        {"a slice of an atlas page", {{0, 0}, {0, 20}, {300, 20}}, {{16, 36}, {16, 16}, {216, 16}}, 1.0f},
    };
    for (const Case& c : cases) EXPECT_NEAR(TexelsPerPixel(c.pixels, c.texels), c.expected, 1e-4f) << c.what;
    // Three points on one line: the quad has collapsed, and the step across it has no finite size.
    const Vec2 line[3] = {{0, 0}, {5, 5}, {10, 10}};
    const Vec2 texels[3] = {{0, 1}, {0, 0}, {1, 0}};
    EXPECT_TRUE(std::isinf(TexelsPerPixel(line, texels))) << "a quad with no area never counts as magnified";
}

TEST(RenderMathTest, FacingCornersAreTheQuadOnScreenOnlyWhenItFacesTheCamera) {
    // 90 degrees of view over 100 pixels: at depth 10 one world unit is 5 pixels.
    const Mat4 vp = Mat4::Perspective(90, 1, 0.3f, 1000) * Mat4::View({0, 0, -10}, {});
    const Vec2 size{100, 100};
    Vec2 pixels[3];
    // The quad spans x from 0 to 4 and y from -1 to 1. At 5 pixels per unit around the centre (50,
    // 50) that is 50 to 70 by 45 to 55.
    ASSERT_TRUE(FacingCorners(vp, size, Mat4::TRS({2, 0, 0}, {}, {4, 2, 1}), pixels));
    const Vec2 expected[3] = {{50, 45}, {50, 55}, {70, 55}};  // bottom-left, top-left, top-right
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(pixels[i].x, expected[i].x, 1e-3f) << i;
        EXPECT_NEAR(pixels[i].y, expected[i].y, 1e-3f) << i;
    }
    EXPECT_TRUE(FacingCorners(vp, size, Mat4::TRS({0, 0, 0}, Quat::AroundZ(30), {4, 2, 1}), pixels))
        << "turning within the picture plane keeps it facing";
    // A quaternion holds half the angle, so 10 degrees here turn the quad by 20.
    const Quat aroundY{0, std::sin(10 * kDegToRad), 0, std::cos(10 * kDegToRad)};  // 20 degrees
    EXPECT_FALSE(FacingCorners(vp, size, Mat4::TRS({0, 0, 0}, aroundY, {4, 2, 1}), pixels))
        << "a slanted quad does not map its image affinely";
    // The camera is at z = -10, so this quad lies 10 units behind it.
    EXPECT_FALSE(FacingCorners(vp, size, Mat4::TRS({0, 0, -20}, {}, {4, 2, 1}), pixels)) << "behind the camera";

    // Three corners describe the quad; the fourth follows from them. In the last case all corners
    // lie outside although the quad covers the whole viewport, so looking for a corner inside
    // would not be enough.
    const struct {
        Vec2 pixels[3];
        bool reaches;
    } placements[] = {
        {{{10, 10}, {10, 20}, {20, 20}}, true},
        {{{-30, 10}, {-30, 20}, {-1, 20}}, false},     // left of the viewport
        {{{90, 95}, {90, 140}, {140, 140}}, true},     // overlapping a corner
        {{{110, -20}, {110, -5}, {130, -5}}, false},   // below and to the right
        {{{-50, -50}, {-50, 150}, {150, 150}}, true},  // around all of it
    };
    // The first corner's x is different in each case and tells which one failed.
    for (const auto& p : placements) EXPECT_EQ(ReachesViewport(p.pixels, size), p.reaches) << p.pixels[0].x;
}

}  // namespace
}  // namespace rw::test
