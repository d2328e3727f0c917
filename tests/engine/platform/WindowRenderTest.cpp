// The renderer and the window loop on a real GLES 3 context: SDL's offscreen driver on Mesa's
// software rasteriser (one thread, so pixels are the same on every run). Skipped when no context
// can be made.
#ifdef ROOTWARD_HAS_WINDOW

#include <GLES3/gl3.h>
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>

#include "app/TemporaryFolder.hpp"
#include "engine/content/Content.hpp"
#include "engine/content/TemplateLibrary.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Time.hpp"
#include "engine/input/InputComponents.hpp"
#include "engine/input/Joystick.hpp"
#include "engine/platform/freetype/FreeTypeFont.hpp"
#include "engine/platform/gl/GlFramebuffer.hpp"
#include "engine/platform/gl/GlMeshCache.hpp"
#include "engine/platform/gl/GlRenderer.hpp"
#include "engine/platform/gl/GlSpriteAtlas.hpp"
#include "engine/platform/gl/GlTextureCache.hpp"
#include "engine/platform/gl/GlyphAtlas.hpp"
#include "engine/platform/sdl/SdlApp.hpp"
#include "engine/platform/sdl/SdlWindow.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/RenderComponents.hpp"
#include "engine/render/RenderMath.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/storage/DataFolder.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/DecorativeMotion.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/PointerRouter.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UiComponents.hpp"
#include "engine/ui/Utf8.hpp"
#include "tests/support/EngineHarness.hpp"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// Clang reports the sanitizer through `__has_feature`, which other compilers may not know, so the
// test for it is nested inside the check that it exists.
#define RW_LEAK_CHECKED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
// GCC defines this macro under `-fsanitize=address`. If both branches apply, the second definition
// is identical to the first, which the language allows.
#define RW_LEAK_CHECKED 1
#endif
#ifdef RW_LEAK_CHECKED
#include <sanitizer/lsan_interface.h>
#endif

namespace rw::test {
namespace {

using engine::Vec2;
using engine::Vec3;

// Mesa and the display libraries keep allocations for the life of the process, which the leak
// checker reports from a module it cannot name; what they allocate while a GL test runs is ignored.
void IgnoreDriverAllocations() {
#ifdef RW_LEAK_CHECKED
    // The leak checker counts these calls per thread, so allocations are ignored until the
    // matching `__lsan_enable` on the same thread.
    __lsan_disable();
#endif
}
void CheckAllocationsAgain() {
#ifdef RW_LEAK_CHECKED
    // Must pair with an earlier `__lsan_disable`, as the sanitizer runtime aborts the process on
    // an unmatched call. The fixture calls the two once each, at the start and the end of the
    // suite.
    __lsan_enable();
#endif
}

// Width and height are exactly half of the demo canvas, 1080 × 1920 units. `CanvasToPixel` relies
// on that ratio, so changing one without the other shifts every sampled UI point.
constexpr int kWidth = 540;
/// Chinese characters the shipped font subset has.
constexpr const char* kShippedCharacters =
    "生长速度根尖得更快节约用水每秒消耗少的须数量找到时出多伸远金币奖励次获结束关卡完成继续开始点击拖动以等级";
constexpr int kHeight = 960;

// Folder with the demo scene, its sprites and the input script. `SetUp` also makes it the content
// root, so names such as `sprites/coin.png` resolve inside it.
std::filesystem::path DataDir() { return std::filesystem::path(ROOTWARD_TEST_DATA_DIR) / "window"; }

// Channels from 0 to 255 held as signed ints, so the difference of two colours can go negative
// before `std::abs` instead of wrapping.
struct Rgb {
    int r, g, b;
};

// Owns a tightly packed 8-bit picture with its top row first. Frames read back from GL have 4
// channels and decoded screenshots 3; colour lookups use the first three and ignore alpha.
class Image {
public:
    Image(std::vector<std::uint8_t> pixels, int width, int height, int channels)
        : _pixels(std::move(pixels)), _width(width), _height(height), _channels(channels) {}
    /// `y` counts from the top row.
    Rgb At(int x, int y) const {
        // Pixels lie row after row with no padding. With 540 columns and 4 channels, At(10, 2)
        // starts at byte (2 × 540 + 10) × 4 = 4360. Nothing checks the range, so the caller must
        // stay inside the picture.
        const std::size_t i =
            (static_cast<std::size_t>(y) * static_cast<std::size_t>(_width) + static_cast<std::size_t>(x)) *
            static_cast<std::size_t>(_channels);
        return {_pixels[i], _pixels[i + 1], _pixels[i + 2]};
    }
    int Width() const { return _width; }
    int Height() const { return _height; }
    /// Pixels in [x0, x1) × [y0, y1) farther than `tolerance` from `colour` in some channel.
    int CountDifferent(int x0, int y0, int x1, int y1, Rgb colour, int tolerance) const {
        int count = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const Rgb p = At(x, y);
                // One channel beyond the tolerance is enough, and a difference equal to the
                // tolerance still counts as the same colour.
                if (std::abs(p.r - colour.r) > tolerance || std::abs(p.g - colour.g) > tolerance ||
                    std::abs(p.b - colour.b) > tolerance)
                    ++count;
            }
        return count;
    }
    // Looks at every fourth pixel in both directions, 135 × 240 samples for a full frame, so the
    // result is a lower bound on the real number of colours. That is enough to tell a drawn frame
    // from a blank one, and it keeps the linear search short.
    int DistinctColours() const {
        std::vector<std::uint32_t> seen;
        for (int y = 0; y < _height; y += 4)
            for (int x = 0; x < _width; x += 4) {
                const Rgb p = At(x, y);
                // Packs the three channels into one integer for a cheap comparison: (224, 64, 154)
                // becomes 0xE0409A.
                const auto key = static_cast<std::uint32_t>(p.r << 16 | p.g << 8 | p.b);
                if (std::find(seen.begin(), seen.end(), key) == seen.end()) seen.push_back(key);
            }
        return static_cast<int>(seen.size());
    }

private:
    std::vector<std::uint8_t> _pixels;
    int _width;
    int _height;
    int _channels;
};

// Uses EXPECT and not ASSERT, so a wrong colour reports all of its wrong channels and the test
// goes on to its other points.
void ExpectColour(Rgb expected, Rgb actual, int tolerance, const char* what) {
    EXPECT_NEAR(expected.r, actual.r, tolerance) << what;
    EXPECT_NEAR(expected.g, actual.g, tolerance) << what;
    EXPECT_NEAR(expected.b, actual.b, tolerance) << what;
}

// A file that cannot be opened yields an empty string and no error here, so a wrong path first
// shows up in whatever parses the text.
std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void RegisterDemoComponents() {
    // `SetUp` calls this before each test, but the initialiser of a local static runs once per
    // process, so the registry is filled from here a single time.
    static const bool registered = [] {
        auto& registry = engine::ComponentRegistry::Instance();
        engine::RegisterRenderComponents(registry);
        engine::RegisterInputComponents(registry);
        engine::ui::RegisterUiComponents(registry);
        return true;
    }();
    (void)registered;
}

/// A straight ribbon down from its object's origin, laid out as the game's growing line lays it
/// out: a pair of vertices per key point, U the length, V across, normals pointing outwards.
std::shared_ptr<engine::Mesh> StraightRibbon(int keyPoints, float spacing, std::vector<Vec3>& vertices,
                                             std::vector<Vec2>& uvs, std::vector<Vec3>& normals) {
    // n key points give 2n vertices and 6(n − 1) indices: 11 points make 22 vertices and 60
    // indices, the numbers the mesh upload test expects.
    std::vector<int> triangles;
    for (int i = 0; i < keyPoints; ++i) {
        // The distance along the ribbon serves as both the downward position and U. With 11 points
        // 0.5 apart, the last pair sits at length 5.
        const float length = static_cast<float>(i) * spacing;
        vertices.push_back({-0.5f, -length, 0});
        vertices.push_back({0.5f, -length, 0});
        uvs.push_back({length, 0});
        uvs.push_back({length, 1});
        normals.push_back({-1, 0, 0});
        normals.push_back({1, 0, 0});
        if (i > 0) {
            const int v = static_cast<int>(vertices.size());
            // Joins the newest pair to the one before it with two triangles that share a diagonal.
            // For the second pair v is 4, giving (3, 2, 1) and (2, 0, 1), where 0 and 1 are the
            // upper pair and 2 and 3 the lower. Both run the same way round, clockwise with y up;
            // keep that if the order is changed.
            for (int index : {v - 1, v - 2, v - 3, v - 2, v - 4, v - 3}) triangles.push_back(index);
        }
    }
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->SetVertices(vertices);
    mesh->SetUVs(uvs);
    mesh->SetNormals(normals);
    mesh->SetTriangles(triangles);
    return mesh;
}

/// Builds the demo scene of tests/data/window/scene.json with a 5 unit ribbon on its root.
void BuildDemo(engine::Scene& scene) {
    // The template belongs to the global library, which the fixture clears around each test, so
    // every test that builds the demo adds it again. The content root plays no part here, since
    // the file is read by its full path.
    const auto& demo =
        engine::TemplateLibrary::Instance().Add("scene.json", engine::Json::parse(ReadText(DataDir() / "scene.json")));
    scene.Instantiate(demo);
    std::vector<Vec3> v;
    std::vector<Vec2> uv;
    std::vector<Vec3> n;
    std::vector<engine::MeshRenderer*> renderers;
    scene.FindObjectsOfType(renderers);
    // The scene file must contain at least one mesh renderer, because `front()` is taken without a
    // check. The local vectors may go away afterwards: tests that edit the ribbon build one of
    // their own or read the vertices back from the mesh.
    renderers.front()->SetSharedMesh(StraightRibbon(11, 0.5f, v, uv, n));
}

// Window, context, font, renderers and target are made once and shared by the whole suite; `SetUp`
// and `TearDown` set and undo the engine's global state around each test. Without a context the
// tests are skipped, while an error after the context exists makes them fail.
class WindowRenderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // SDL picks its video driver when video starts, so this has to be set before
        // `SdlVideo::Start`. The last argument replaces a value already in the environment.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        // Read by Mesa's llvmpipe rasteriser when it starts up, so it too must be set before the
        // first context is made.
        setenv("LP_NUM_THREADS", "1", 1);
        // Comes before the first driver call and before the early return below, so the call in
        // `TearDownTestSuite` has its partner even when no context could be made.
        IgnoreDriverAllocations();
        std::string error;
        // If video fails to start, the window stays null as well. One check on the window
        // therefore covers both failures, with the message of whichever step went wrong.
        video = engine::SdlVideo::Start(error);
        if (video) window = engine::SdlWindow::Create({"Rootward tests", kWidth, kHeight, true}, error);
        if (!window) {
            skipReason = "no GL context: " + error;
            return;
        }
        // From here a context exists, so an exception is a real failure and not a reason to skip.
        // Its message is kept for `SetUp`, which reports it in every test.
        try {
            settings = engine::RenderSettings::Load();
            // The slice table has to describe the test sprites, not the game's, or the 9-sliced
            // frame of the demo would be cut in the wrong places.
            settings.slices = (DataDir() / "sprites" / "slices.json").string();
            settings.atlasFolder.clear();  // the test scenes have sprites of their own by the game's names
            font = engine::FreeTypeFont::Open(settings.font);
            renderer = std::make_unique<engine::GlRenderer>(settings, *font);
            // The final `false` turns batching off. The upload test needs that, because batched
            // ribbons are streamed and have no GPU copy of their own to count.
            unbatched = std::make_unique<engine::GlRenderer>(settings, *font, false);
            // Tests draw into this framebuffer and not into the window, so the picture has a known
            // size and can be read back without showing it.
            target = std::make_unique<engine::GlFramebuffer>(kWidth, kHeight);
        } catch (const std::exception& e) {
            setupError = e.what();
        }
    }
    static void TearDownTestSuite() {
        // The order matters: GL objects go while their context still exists, the renderers go
        // before the font they were given, and the window goes before the video system under it.
        target.reset();
        unbatched.reset();
        renderer.reset();
        font.reset();
        window.reset();
        video.reset();
        CheckAllocationsAgain();
    }
    void SetUp() override {
        // `GTEST_SKIP` returns from `SetUp`, so nothing below touches the null renderers or
        // target.
        if (!skipReason.empty()) GTEST_SKIP() << skipReason;
        // A fatal check, since after an error during setup `target` may still be null and the next
        // line dereferences it.
        ASSERT_TRUE(setupError.empty()) << setupError;
        ASSERT_TRUE(target->IsComplete());
        RegisterDemoComponents();
        // Repeated for every test, because `TearDown` clears the root and some tests change it
        // while they run.
        engine::Content::SetRoot(DataDir());
        engine::TemplateLibrary::Instance().Clear();
        // A screen of half the canvas size makes one canvas unit half a pixel, which is what
        // `CanvasToPixel` assumes.
        engine::ui::Canvas::SetScreenSize({kWidth, kHeight});
        // Labels measure text through a global pointer to the font that the renderers also use.
        // `TearDown` clears it, so it does not outlive the font when the suite ends.
        engine::ui::Label::SetFontMetrics(font.get());
    }
    // GoogleTest runs this after a skipped or failed `SetUp` too, so it must not depend on the
    // window or a renderer. It resets process-wide state so that the next test starts clean.
    void TearDown() override {
        engine::ui::Label::SetFontMetrics(nullptr);
        engine::ui::Canvas::ResetScreenSize();
        engine::ui::PointerRouter::Reset();
        engine::TemplateLibrary::Instance().Clear();
        engine::Content::SetRoot({});
    }

    /// The test settings with a glyph atlas of its own size.
    static engine::RenderSettings AtlasSettings(int width, int height, int maxHeight) {
        // Works on a copy, so the shared settings keep their own atlas size for the other tests.
        engine::RenderSettings s = settings;
        s.font.atlasWidth = width;
        s.font.atlasHeight = height;
        s.font.maxAtlasHeight = maxHeight;
        return s;
    }
    /// A renderer of the game's own shaders and sprite sheet with these settings.
    static std::unique_ptr<engine::GlRenderer> GameRenderer(const engine::RenderSettings& with) {
        // The renderer loads its files while it is constructed, so the root is switched to the
        // game's content just for that moment. It goes back to the test folder before return,
        // because the scenes drawn later take their sprites from there.
        engine::Content::SetRoot({});
        auto made = std::make_unique<engine::GlRenderer>(with, *font);
        engine::Content::SetRoot(DataDir());
        return made;
    }

    static Image Render(engine::Scene& scene, engine::GlRenderer& with = *renderer) {
        // Binding comes first, so both the drawing and the read-back use the off-window target.
        // The pixels have to be fetched before `BindWindow`, which points GL at another
        // framebuffer.
        target->Bind();
        with.Draw(&scene, {0, 0, kWidth, kHeight}, 0.0f);
        auto pixels = engine::ReadPixels(0, 0, kWidth, kHeight);
        engine::GlFramebuffer::BindWindow();
        return Image(std::move(pixels), kWidth, kHeight, 4);
    }

    /// Pixel (x from the left, y from the top) where a world point of the demo's camera lands.
    static Vec2 WorldToPixel(Vec3 world) {
        // Repeats the demo camera: 60° field of view, 10 units in front of the z = 0 plane. If the
        // camera in the scene file changes, this must change too. The world origin lands in the
        // middle of the picture, at (270, 480).
        const auto vp = engine::Mat4::Perspective(60, static_cast<float>(kWidth) / kHeight, 0.3f, 1000) *
                        engine::Mat4::View({0, 0, -10}, {});
        const Vec3 ndc = vp.TransformPoint(world);
        // Maps −1..1 to the picture size and flips y, as normalised coordinates grow upwards while
        // image rows count from the top.
        return {(ndc.x + 1) * 0.5f * kWidth, (1 - (ndc.y + 1) * 0.5f) * kHeight};
    }
    /// Pixel of a point of the demo canvas (1080 × 1920 units, y up) shown on 540 × 960 pixels.
    static Vec2 CanvasToPixel(Vec2 canvas) { return {canvas.x * 0.5f, kHeight - canvas.y * 0.5f}; }
    // Cuts the fraction off to reach a whole pixel and does no range check, so the point must lie
    // inside the picture.
    static Rgb At(const Image& image, Vec2 pixel) {
        return image.At(static_cast<int>(pixel.x), static_cast<int>(pixel.y));
    }

    static inline std::unique_ptr<engine::SdlVideo> video;
    static inline std::unique_ptr<engine::SdlWindow> window;
    // Loaded once and then treated as read-only by the tests; those that need other values take a
    // copy through `AtlasSettings`.
    static inline engine::RenderSettings settings;
    static inline std::unique_ptr<engine::FreeTypeFont> font;
    static inline std::unique_ptr<engine::GlRenderer> renderer;
    static inline std::unique_ptr<engine::GlRenderer> unbatched;  // every object drawn on its own
    static inline std::unique_ptr<engine::GlFramebuffer> target;
    // Set when no window or context could be made. Text here turns every test of the suite into a
    // skip.
    static inline std::string skipReason;
    // Set when the context came up but the settings, font, a renderer or the target threw. Text
    // here fails every test.
    static inline std::string setupError;
};

constexpr Rgb kBackground{0x2B, 0x21, 0x18};
constexpr Rgb kMarker{224, 64, 154};
// Tinting multiplies channel by channel: 224 × 32 / 255 ≈ 28, 64 × 224 / 255 ≈ 56 and 154 × 64 /
// 255 ≈ 39.
constexpr Rgb kGreenTintedMarker{28, 56, 39};  // the marker image tinted #20E040
constexpr Rgb kButton{0xF2, 0x8C, 0x28};

// Samples single pixels at places worked out from the scene's layout, so moving an object in the
// scene file means updating the matching point here.
TEST_F(WindowRenderTest, DemoSceneShowsWorldInDepthOrderAndUiOnTop) {
    EngineHarness h(BuildDemo);
    h.Frame(1.0f / 60);
    std::vector<engine::ui::Image*> images;
    h.Scene().FindObjectsOfType(images);
    // A half-full bar has its edge between the two points sampled further down, one 300 units
    // above the middle of the canvas and one 300 units below.
    for (auto* image : images)
        if (image->object().Name() == "Bar") image->SetFloat("_Value", 0.5f);

    const Image image = Render(h.Scene());
    EXPECT_GT(image.DistinctColours(), 12) << "the frame is (nearly) blank";
    ExpectColour(kBackground, image.At(kWidth / 2, kHeight / 2 - 40), 2, "camera background");

    // Sprites: the near marker covers the middle of the far, larger green one.
    ExpectColour(kMarker, At(image, WorldToPixel({1.5f, 2.5f, 0})), 2, "marker sprite");
    // 0.75 units to the right lies past the edge of the near marker but still on the larger one
    // behind it. Together with the check above, this shows that depth decides which sprite is
    // seen.
    ExpectColour(kGreenTintedMarker, At(image, WorldToPixel({1.5f + 0.75f, 2.5f, 0})), 2, "farther, tinted sprite");

    // Ribbon: brown root near its start, blue water near its tip (the last 2 of its 5 units).
    const Rgb root = At(image, WorldToPixel({-1.5f, 2.0f, 0}));
    // The ribbon is judged by which channel leads and by how much, not by an exact colour, so its
    // shading and animation may vary. This point is 1 unit along the ribbon and the water point
    // 4.5 units, inside the last 2 of 5.
    EXPECT_GT(root.r, root.b + 40) << "root brown";
    const Rgb water = At(image, WorldToPixel({-1.5f, -1.5f, 0}));
    EXPECT_GT(water.b, water.r + 60) << "water blue";
    // 0.45 is still within the mesh, whose half width is 0.5. Background here shows that the drawn
    // root is narrower than the geometry that carries it.
    ExpectColour(kBackground, At(image, WorldToPixel({-1.5f + 0.45f, 2.0f, 0})), 2, "beyond the drawn width");

    // UI: a sprite image in the top-right corner, the rounded button, a 9-sliced frame, the bar.
    ExpectColour(kMarker, At(image, CanvasToPixel({1080 - 120, 1920 - 120})), 2, "badge image");
    // The button covers 220 to 860 by 210 to 390 canvas units. This point is 20 units in from the
    // left edge; the next one is 2 units from both the left and the top edge, inside the rectangle
    // but cut off by the rounding.
    ExpectColour(kButton, At(image, CanvasToPixel({540 - 300, 300})), 2, "button inside");
    ExpectColour(kBackground, At(image, CanvasToPixel({540 - 318, 300 + 88})), 2, "button's rounded corner");
    ExpectColour({40, 40, 60}, At(image, CanvasToPixel({160 - 120 + 20, 1800})), 3, "frame centre stays dark");
    // The frame starts at x = 40, so 3 units in is border and 20 units in is centre. A frame
    // stretched without slicing would widen the border and could cover the inner point.
    ExpectColour({255, 255, 255}, At(image, CanvasToPixel({160 - 120 + 3, 1800})), 3, "frame border");
    const Rgb barTop = At(image, CanvasToPixel({60, 960 + 300}));
    EXPECT_GT(barTop.b, 200) << "bar filled from the top";
    const Rgb barBottom = At(image, CanvasToPixel({60, 960 - 300}));
    EXPECT_LT(barBottom.b, 100) << "bar empty below its value";

    std::cout << "[ demo     ] " << renderer->LastFrameDrawCalls() << " draw calls\n";
    // An upper limit on draw calls for the whole demo, so a change that breaks batching fails here
    // even when the picture still looks right.
    EXPECT_LE(renderer->LastFrameDrawCalls(), 12);
}

/// The first object named `name` with a component T.
template <class T>
T& Named(engine::Scene& scene, std::string_view name) {
    std::vector<T*> all;
    scene.FindObjectsOfType(all, true);
    for (T* t : all)
        if (t->object().Name() == name) return *t;
    // Throws instead of returning null, so a renamed scene object ends the test with its name in
    // the message and callers may use the reference at once.
    throw std::runtime_error("no " + std::string(name));
}

// A signature stands for what a frame would show without drawing it. It has a still part and a
// decorative part; the test makes one change at a time and checks which part reacts.
TEST_F(WindowRenderTest, ThePictureSignatureFollowsEveryChangeThatShowsAndNothingElse) {
    EngineHarness h(BuildDemo);
    h.Frame(1.0f / 60);
    engine::Scene& scene = h.Scene();
    const engine::PixelRect viewport{0, 0, kWidth, kHeight};
    const engine::Color letterbox{0, 0, 0, 1};
    // Captures the scene by reference, so each call signs its state at that moment with the same
    // viewport and letterbox.
    const auto sign = [&] { return renderer->Sign(&scene, viewport, letterbox); };
    const engine::Picture first = sign();
    h.Frame(1.0f / 60);
    EXPECT_EQ(sign().still, first.still) << "a frame that changes nothing shows the same picture";
    EXPECT_TRUE(first.timeAnimated) << "the ribbon's program animates with time";

    engine::MeshRenderer& ribbon = Named<engine::MeshRenderer>(scene, "Root");
    engine::ui::Image& bar = Named<engine::ui::Image>(scene, "Bar");
    // The entries run in order on one scene and their effects add up. That is why `Badge` is
    // recoloured and `Behind` gets its new image before they are hidden: a change to something
    // hidden would not show.
    const struct {
        const char* what;
        std::function<void()> change;
    } changes[] = {
        {"a sprite's tint",
         [&] {
             Named<engine::SpriteRenderer>(scene, "Marker").SetColor({1, 0, 0, 1});
         }},
        {"a sprite's image", [&] { Named<engine::SpriteRenderer>(scene, "Behind").SetSprite("sprites/coin.png"); }},
        {"a sprite moves",
         [&] {
             Named<engine::SpriteRenderer>(scene, "Marker").transform().SetPosition({1, 2, 0});
         }},
        {"the camera moves",
         [&] {
             Named<engine::Camera>(scene, "Camera").transform().SetPosition({0, 0.1f, -10});
         }},
        {"the camera's background",
         [&] {
             Named<engine::Camera>(scene, "Camera").Background = {0, 0, 1, 1};
         }},
        {"a material value", [&] { ribbon.Material().SetFloat(engine::Material::PropertyId("_WaterLength"), 1.0f); }},
        {"a mesh's vertices",
         [&] {
             // Edits a copy and hands it back through `SetVertices`, so the mesh learns of the
             // change.
             std::vector<Vec3> v = ribbon.SharedMesh()->Vertices();
             v[0].x += 0.1f;
             ribbon.SharedMesh()->SetVertices(v);
         }},
        {"a UI material's value", [&] { bar.SetFloat("_Value", 0.25f); }},
        {"a label's text", [&] { Named<engine::ui::Label>(scene, "Label").SetText("42"); }},
        {"an image's colour",
         [&] {
             Named<engine::ui::Image>(scene, "Badge").SetColor({0, 1, 0, 1});
         }},
        {"an element moves",
         [&] {
             Named<engine::ui::RectTransform>(scene, "Frame").SetAnchoredPosition({10, 10});
         }},
        {"an element hides", [&] { Named<engine::ui::Image>(scene, "Badge").object().SetActive(false); }},
        {"an object hides", [&] { Named<engine::SpriteRenderer>(scene, "Behind").object().SetActive(false); }},
    };
    for (const auto& c : changes) {
        // Taken anew for each entry, so an earlier change cannot make a later one pass.
        const engine::Picture before = sign();
        c.change();
        // Lets the scene process the change before it is signed. The check at the top showed that
        // a frame alone leaves the still part as it was, so a difference must come from the
        // change.
        h.Frame(1.0f / 60);
        const engine::Picture after = sign();
        EXPECT_NE(after.still, before.still) << c.what;
        // Nothing is marked as decorative at this point, so each of these changes belongs to the
        // still part alone.
        EXPECT_EQ(after.decorative, before.decorative) << c.what;
    }

    // This check and the two after it vary one argument of `Sign` each, an extra sprite, the
    // viewport and the letterbox colour, while the scene stays the same.
    const engine::GlRenderer::OverlaySprite knob{"sprites/coin.png", {100, 100}, 40, {1, 1, 1, 1}};
    EXPECT_NE(renderer->Sign(&scene, viewport, letterbox, std::span(&knob, 1)).still, sign().still) << "the joystick";
    EXPECT_NE(renderer->Sign(&scene, {0, 0, kWidth, kHeight - 2}, letterbox).still, sign().still) << "a resize";
    EXPECT_NE(renderer->Sign(&scene, viewport, {1, 1, 1, 1}).still, sign().still) << "the letterbox";

    // An element marked as decorative motion moves in the decorative part only.
    auto& frame = Named<engine::ui::RectTransform>(scene, "Frame");
    frame.object().AddComponent<engine::ui::DecorativeMotion>();
    // The reference is taken after the component is added, because the marking itself moves the
    // element from one part to the other. The new position must also differ from the (10, 10) set
    // in the table above.
    const engine::Picture before = sign();
    frame.SetAnchoredPosition({20, 30});
    const engine::Picture after = sign();
    EXPECT_EQ(after.still, before.still) << "decoration moved";
    EXPECT_NE(after.decorative, before.decorative) << "decoration moved";
}

TEST_F(WindowRenderTest, ChineseLabelIsDrawnAsGlyphsWithTheCoinSprite) {
    EngineHarness h(BuildDemo);
    h.Frame(1.0f / 60);
    auto* label = h.Scene().FindObjectOfType<engine::ui::Label>();
    ASSERT_NE(label, nullptr);
    // The label fills the button: 640 × 180 units around (540, 300).
    const Vec2 topLeft = CanvasToPixel({540 - 320 + 40, 300 + 90 - 30});
    // The rectangle is pulled in by 40 units at the sides and 30 at top and bottom, clear of the
    // rounded corners. In pixels it runs from (130, 780) to (410, 840), which is 16800 pixels.
    const Vec2 bottomRight = CanvasToPixel({540 + 320 - 40, 300 - 90 + 30});
    const auto count = [&](const Image& image, Rgb colour) {
        return image.CountDifferent(static_cast<int>(topLeft.x), static_cast<int>(topLeft.y),
                                    static_cast<int>(bottomRight.x), static_cast<int>(bottomRight.y), colour, 24);
    };

    label->SetText("开始游戏");
    const Image text = Render(h.Scene());
    const int glyphPixels = count(text, kButton);
    EXPECT_GT(glyphPixels, 1500) << "four CJK glyphs at 48 pixels cover a good part of the label";

    label->SetText("");
    // With no text the area is plain button colour, which proves that the counts in the other
    // steps come from the label and not from the button's edge or another element.
    EXPECT_EQ(count(Render(h.Scene()), kButton), 0) << "nothing but the button without text";

    label->SetText("<sprite index=0>");
    const Image coin = Render(h.Scene());
    EXPECT_GT(count(coin, kButton), 300) << "the coin icon from the sprite sheet";
    // The wide tolerance rules out colours far from yellow: a pixel counts if its red is below 50,
    // its green below 4 or its blue above 207. An icon drawn in plain white would be caught, while
    // blended edges pass.
    EXPECT_EQ(coin.CountDifferent(static_cast<int>(topLeft.x), static_cast<int>(topLeft.y),
                                  static_cast<int>(bottomRight.x), static_cast<int>(bottomRight.y), {250, 204, 7}, 200),
              0)
        << "the icon is yellow";

    label->SetText("<color #3FA9F5>开始</color>游戏");
    const Image coloured = Render(h.Scene());
    int blue = 0;
    for (int y = static_cast<int>(topLeft.y); y < static_cast<int>(bottomRight.y); ++y)
        for (int x = static_cast<int>(topLeft.x); x < static_cast<int>(bottomRight.x); ++x) {
            const Rgb p = coloured.At(x, y);
            // #3FA9F5 is (63, 169, 245), so it meets both limits. White text fails on red, and the
            // orange button fails on red and blue, so neither can be counted.
            if (p.b > 200 && p.r < 120) ++blue;
        }
    EXPECT_GT(blue, 200) << "the coloured run is drawn in its colour";
}

// Replaces the demo's ribbon with one whose arrays the test keeps, then grows it and reads the
// upload counters of the unbatched renderer after a frame.
TEST_F(WindowRenderTest, MeshUploadsOnlyTheRangesThatChanged) {
    EngineHarness h(BuildDemo);
    std::vector<engine::MeshRenderer*> renderers;
    h.Scene().FindObjectsOfType(renderers);
    std::vector<Vec3> v;
    std::vector<Vec2> uv;
    std::vector<Vec3> n;
    auto mesh = StraightRibbon(11, 0.5f, v, uv, n);  // 22 vertices, 5 units long
    renderers.front()->SetSharedMesh(mesh);
    auto& material = renderers.front()->Material();
    // A mesh drawn on its own keeps a GPU copy of its own (batched ribbons are streamed instead).

    Render(h.Scene(), *unbatched);
    const auto& first = unbatched->Meshes().FrameUploads();
    EXPECT_EQ(first.vertices, 22u);
    // Ten segments of two triangles each, 10 × 6 indices.
    EXPECT_EQ(first.indices, 60u);

    // Stretch the end pair downwards, one step per frame, as a growing root does.
    Image image = Render(h.Scene(), *unbatched);
    // Draws once per buffer set, so each set has received its first full copy by the end of the
    // loop. Every step changes the same pair, so a set that is several steps behind still needs
    // just those two vertices. The lengths are 5.25, 5.5 and so on.
    for (int step = 1; step <= engine::GlMeshCache::kBufferSets; ++step) {
        const float length = 5.0f + 0.25f * static_cast<float>(step);
        v[20] = {-0.5f, -length, 0};
        v[21] = {0.5f, -length, 0};
        uv[20] = {length, 0};
        uv[21] = {length, 1};
        // The second argument is the index of the first changed vertex. The end pair of 11 is
        // vertices 20 and 21, so everything before 20 is left alone.
        mesh->SetVertices(v, 20);
        mesh->SetUVs(uv, 20);
        // The material's length must grow together with the mesh and its U values, or the drawn
        // root and its geometry would end at different places.
        material.SetFloat("_Length", length);
        image = Render(h.Scene(), *unbatched);
    }
    // Each buffer set was filled once; from now on only the stretched pair goes up.
    const auto& later = unbatched->Meshes().FrameUploads();
    EXPECT_EQ(later.vertices, 2u);
    EXPECT_EQ(later.uvs, 2u);
    EXPECT_EQ(later.normals, 0u);
    EXPECT_EQ(later.indices, 0u);
    // Growing by moving the last pair keeps the vertex count, so no buffer has to be made larger.
    // Normals and indices are not set again and cost nothing.
    EXPECT_EQ(later.reallocations, 0);

    // The root now reaches 5.75 units below its start at y = 3.
    const Rgb stretched = At(image, WorldToPixel({-1.5f, 3 - 5.5f, 0}));
    // y = −2.5 lies between the old tip at −2 and the new one at −2.75, so something here can come
    // from the stretched part alone.
    EXPECT_NE(stretched.r, kBackground.r) << "the stretched end is drawn";
    ExpectColour(kBackground, At(image, WorldToPixel({-1.5f, 3 - 6.2f, 0})), 2, "nothing past the new tip");

    // A drawn but unchanged mesh uploads nothing at all.
    Render(h.Scene(), *unbatched);
    // Zero also means that an unchanged mesh does not move on to a buffer set that lags behind,
    // which would need the end pair once more.
    EXPECT_EQ(unbatched->Meshes().FrameUploads().vertices, 0u);
}

TEST_F(WindowRenderTest, GlyphAtlasGrowsInPlaceAndACountingLabelMakesNoTextures) {
    // A renderer of its own with a small atlas, 256 × 64, that may grow to a height of 2048. The
    // shared renderer's counters would depend on which tests ran before.
    const auto made = GameRenderer(AtlasSettings(256, 64, 2048));
    engine::GlRenderer& local = *made;
    EngineHarness h(BuildDemo);
    auto* label = h.Scene().FindObjectOfType<engine::ui::Label>();

    label->SetText("金币 0");
    Render(h.Scene(), local);
    // The counters are read after the first frame, so loading the scene's own textures is not held
    // against the counting label.
    const int allocations = local.Atlas().TextureAllocations();
    const int textures = local.Textures().Created();
    // The multiples of 37 up to 1110 bring in new digits as they go. Those still have to be
    // rendered, but they go into the existing texture.
    for (int i = 1; i <= 30; ++i) {
        label->SetText("金币 " + std::to_string(i * 37));
        Render(h.Scene(), local);
    }
    EXPECT_EQ(local.Atlas().TextureAllocations(), allocations) << "digits are rendered once, then reused";
    EXPECT_EQ(local.Textures().Created(), textures);

    // Many distinct characters at once: the atlas doubles its height a few times, keeps one texture.
    std::string many;
    for (char32_t c = 0x4E00; c < 0x4E00 + 240; ++c) {
        // Writes the code point as three UTF-8 bytes, which fits the range used here: U+4E00
        // becomes E4 B8 80. The closing zero lets the array be appended as a C string.
        char utf8[4] = {static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
                        static_cast<char>(0x80 | (c & 0x3F)), 0};
        many += utf8;
    }
    label->SetFontSize(40);
    label->SetWrap(true);
    label->SetText(many);
    Render(h.Scene(), local);
    EXPECT_GT(local.Atlas().Height(), 64);
    // Five doublings take the height from 64 to its limit: 128, 256, 512, 1024, 2048.
    EXPECT_LE(local.Atlas().TextureAllocations(), allocations + 5);
    EXPECT_GE(local.Atlas().GlyphCount(), 240u);
    const int grown = local.Atlas().TextureAllocations();
    Render(h.Scene(), local);
    EXPECT_EQ(local.Atlas().TextureAllocations(), grown) << "a second frame of the same text adds nothing";
}

/// Level `level` of a texture's pixels in [x, x + w) × [y, y + h), RGBA, rows from y upwards.
std::vector<std::uint8_t> ReadTexture(unsigned texture, int level, int x, int y, int w, int h) {
    // GLES 3 has no call that reads a texture directly, so the level is attached to a temporary
    // framebuffer and read from there.
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, level);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * h * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // Leaves the window's framebuffer bound, whatever was bound before. `Render` binds its own
    // target, so it is not affected.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    return pixels;
}

TEST_F(WindowRenderTest, GlyphsRenderedAheadLeaveFramesNothingToRenderAndDrawTheSame) {
    engine::RenderSettings ahead = AtlasSettings(256, 64, 2048);
    // The characters listed cover the visible text of both labels below. A character added to a
    // label but not to this list could make a frame render a glyph of its own and fail the counts
    // at the end.
    ahead.font.prerender = {"金币0123456789", 1.0f, 1024};
    const auto madeEarly = GameRenderer(ahead);
    // Same settings, but never preloaded: this renderer supplies the reference picture for each
    // frame.
    const auto madeOnDemand = GameRenderer(ahead);
    engine::GlRenderer& early = *madeEarly;
    engine::GlRenderer& onDemand = *madeOnDemand;
    EngineHarness h(BuildDemo);
    auto* label = h.Scene().FindObjectOfType<engine::ui::Label>();
    label->SetText("金币 0");
    // A hidden label of another size is drawn at its size once it shows: its glyphs come ahead too.
    auto* hidden = h.Scene().CreateObject("Hidden", &label->transform());
    auto* rect = hidden->AddComponent<engine::ui::RectTransform>();
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    auto* big = hidden->AddComponent<engine::ui::Label>();
    // Twice the size, so these glyphs cannot be shared with the visible label and have to be found
    // through the hidden one.
    big->SetFontSize(label->FontSize() * 2);
    big->SetText("金币 99");
    hidden->SetActive(false);

    early.Preload(h.Scene());
    // Both counters are the baseline that must still hold after twelve frames.
    const std::size_t glyphs = early.Atlas().GlyphCount();
    const int uploads = early.Atlas().Uploads();
    EXPECT_GT(glyphs, 0u);
    EXPECT_EQ(uploads, 1) << "every glyph rendered ahead goes up in one upload";
    early.Preload(h.Scene());
    EXPECT_EQ(early.Atlas().Uploads(), uploads) << "the same scene again renders nothing";

    for (int i = 0; i < 12; ++i) {
        label->SetText("金币 " + std::to_string(i * 37));
        // The large label shows on odd frames, so frames with and without it are both compared,
        // and it turns up for the first time in frame 1.
        hidden->SetActive(i % 2 == 1);
        const Image a = Render(h.Scene(), early);
        const Image b = Render(h.Scene(), onDemand);
        int different = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const Rgb p = a.At(x, y);
                const Rgb q = b.At(x, y);
                // A difference of one step per channel is let through, since the same glyph may
                // sit elsewhere in the other atlas and be sampled with slightly different
                // rounding.
                if (std::abs(p.r - q.r) > 1 || std::abs(p.g - q.g) > 1 || std::abs(p.b - q.b) > 1) ++different;
            }
        EXPECT_EQ(different, 0) << "frame " << i << " looks as with glyphs rendered on demand";
    }
    EXPECT_EQ(early.Atlas().GlyphCount(), glyphs) << "no frame rendered a glyph of its own";
    EXPECT_EQ(early.Atlas().Uploads(), uploads);
    // Confirms that the reference renderer really did upload glyphs as it went; otherwise the two
    // would have been compared on equal terms.
    EXPECT_GT(onDemand.Atlas().Uploads(), 1);
}

// Fills one atlas in a single batch and another through separate lookups, then compares counts,
// placement and pixels.
TEST_F(WindowRenderTest, GlyphsRenderedAheadOnHelperThreadsComeOutAsIfRenderedOneByOne) {
    const engine::RenderSettings wide = AtlasSettings(512, 64, 1024);
    const auto madeThreaded = GameRenderer(wide);
    const auto madeOneByOne = GameRenderer(wide);
    engine::GlRenderer& threaded = *madeThreaded;
    engine::GlRenderer& oneByOne = *madeOneByOne;
    std::vector<char32_t> characters;  // enough glyphs for helper threads
    engine::ui::DecodeUtf8(
        std::string(kShippedCharacters) + "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz.-+%",
        characters);
    const int sizes[] = {24, 20, 16, 12, 9, 6};
    // Guards the purpose of the test: with fewer jobs than this, the batch might be too small for
    // helper threads and the comparison would prove little.
    ASSERT_GE(characters.size() * std::size(sizes), 2 * engine::GlyphAtlas::kJobsPerHelper);
    threaded.Atlas().Prerender(characters, sizes, wide.font.maxAtlasHeight);
    // Sizes outside, characters inside, in the order of the lists given to `Prerender`. Placement
    // depends on the order in which glyphs arrive, so swapping the loops would move them.
    for (const int size : sizes)
        for (const char32_t c : characters) oneByOne.Atlas().Find(c, size);
    // Fatal, because with different counts or heights the glyph and pixel comparisons below would
    // be meaningless.
    ASSERT_EQ(threaded.Atlas().GlyphCount(), oneByOne.Atlas().GlyphCount());
    ASSERT_EQ(threaded.Atlas().Height(), oneByOne.Atlas().Height());
    int moved = 0;
    for (const int size : sizes)
        for (const char32_t c : characters) {
            const engine::AtlasGlyph* a = threaded.Atlas().Find(c, size);
            const engine::AtlasGlyph* b = oneByOne.Atlas().Find(c, size);
            // Once both are known to be null or both not, testing `a` alone is enough before `b`
            // is dereferenced.
            ASSERT_EQ(a == nullptr, b == nullptr);
            if (a && (a->x != b->x || a->y != b->y || a->width != b->width || a->height != b->height ||
                      a->left != b->left || a->top != b->top))
                ++moved;
        }
    EXPECT_EQ(moved, 0) << "every glyph sits where rendering one by one puts it";
    // Compares the entire texture, so a stray write between glyphs would be noticed as well.
    EXPECT_EQ(ReadTexture(threaded.Atlas().Texture(), 0, 0, 0, 512, threaded.Atlas().Height()),
              ReadTexture(oneByOne.Atlas().Texture(), 0, 0, 0, 512, oneByOne.Atlas().Height()))
        << "and has the same pixels";
}

TEST_F(WindowRenderTest, GlyphsRenderedAheadStopAtTheirHeightAndComeBackAfterTheAtlasStartsOver) {
    // Two limits are in play: the atlas may grow to 256, while rendering ahead is told to stop at
    // 128, a single doubling from 64.
    const auto local = GameRenderer(AtlasSettings(128, 64, 256));
    engine::GlyphAtlas& atlas = local->Atlas();

    std::vector<char32_t> many;
    engine::ui::DecodeUtf8(kShippedCharacters, many);
    const int sizes[] = {40, 20};
    const std::size_t ahead = atlas.Prerender(many, sizes, 128);
    EXPECT_EQ(atlas.Height(), 128) << "rendering ahead grows the atlas only up to its own limit";
    EXPECT_GT(ahead, 0u);
    // Two sizes of every character would be `many.size() * 2` glyphs; fewer means the height limit
    // cut the batch short.
    EXPECT_LT(ahead, many.size() * 2) << "not everything fits under the limit";
    EXPECT_NE(atlas.Find(many.front(), 40), nullptr) << "the most wanted size comes first";

    // What frames ask for later may use the rest of the atlas; when even that is full it starts
    // over, and the glyphs rendered ahead are back after the next frame begins.
    for (int size = 41; size < 120 && atlas.Resets() == 0; ++size)
        for (const char32_t c : many)
            if (!atlas.Find(c, size)) {
                // `Find` returns null once there is no room left, and the restart takes effect
                // when a frame begins. The sizes start at 41, so no request is met by a glyph
                // rendered ahead, and the bound of 120 ends the loop if the atlas never fills.
                atlas.BeginFrame();
                break;
            }
    ASSERT_EQ(atlas.Resets(), 1);
    // Starting over empties the atlas but keeps the height it had grown to.
    EXPECT_EQ(atlas.Height(), 256);
    EXPECT_GE(atlas.GlyphCount(), ahead);
    EXPECT_NE(atlas.Find(many.front(), 40), nullptr);
}

TEST_F(WindowRenderTest, SpriteAtlasCellsHoldEachImageInABorderOfItsEdgesAndBoxFilteredLevels) {
    engine::SliceTable slices;
    engine::GlTextureCache cache(slices);
    engine::GlSpriteAtlas atlas(cache, slices);
    // Images whose four edges and every pixel differ, of sizes off the placement grid, and the
    // test scenes' sprites; decoded on helper threads.
    atlas.Preload("atlas");
    atlas.Preload("sprites");
    // Four images from the `atlas` folder and three from `sprites`, the same seven named in the
    // loop below. An image added to either folder has to be added here too.
    ASSERT_EQ(atlas.Placed(), 7);
    EXPECT_EQ(atlas.Pages(), 1);
    constexpr int kBorder = engine::GlSpriteAtlas::kPadding;
    constexpr float kPage = engine::GlSpriteAtlas::kPageSize;
    for (const char* name : {"atlas/noise.png", "atlas/noise_tall.png", "atlas/ramp.png", "atlas/tall.png",
                             "sprites/coin.png", "sprites/frame.png", "sprites/marker.png"}) {
        SCOPED_TRACE(name);
        std::vector<unsigned char> rgba;
        int w = 0;
        int h = 0;
        std::string error;
        // Decodes the file again on the CPU, which gives a reference that has not passed through
        // the atlas.
        ASSERT_TRUE(engine::GlTextureCache::Decode(name, rgba, w, h, error)) << error;
        const engine::ImageRegion& region = atlas.Get(name);
        ASSERT_EQ(region.width, w);
        ASSERT_EQ(region.height, h);
        // `uvMin` marks the image's corner inside its border, so subtracting the border gives the
        // corner of the cell. Rounding is needed because the product with the page size may fall
        // just short of a whole number.
        const int x0 = static_cast<int>(std::lround(region.uvMin.x * kPage)) - kBorder;
        const int y0 = static_cast<int>(std::lround(region.uvMin.y * kPage)) - kBorder;
        EXPECT_EQ(x0 % kBorder, 0) << "cells start on the grid";
        EXPECT_EQ(y0 % kBorder, 0);
        const int cw = w + 2 * kBorder;
        const int ch = h + 2 * kBorder;
        // Level 0: the image, and around it the nearest of its edge pixels.
        const auto cell = ReadTexture(region.texture, 0, x0, y0, cw, ch);
        int wrong = 0;
        for (int row = 0; row < ch; ++row)
            for (int column = 0; column < cw; ++column) {
                // Clamping turns a position in the border into the nearest image row or column:
                // cell row 0 gives a negative row and becomes 0, so the border repeats the edge.
                // This keeps filtered sampling at an edge from picking up a neighbour.
                const int sr = std::clamp(row - kBorder, 0, h - 1);
                const int sc = std::clamp(column - kBorder, 0, w - 1);
                for (int c = 0; c < 4; ++c)
                    if (cell[(static_cast<std::size_t>(row) * cw + column) * 4 + c] !=
                        rgba[(static_cast<std::size_t>(sr) * w + sc) * 4 + c])
                        ++wrong;
            }
        EXPECT_EQ(wrong, 0);
        // Level 1: each pixel the rounded mean of the four below it.
        const auto half = ReadTexture(region.texture, 1, x0 / 2, y0 / 2, cw / 2, ch / 2);
        wrong = 0;
        for (int row = 0; row < ch / 2; ++row)
            for (int column = 0; column < cw / 2; ++column)
                for (int c = 0; c < 4; ++c) {
                    const auto at = [&](int r, int k) { return cell[(static_cast<std::size_t>(r) * cw + k) * 4 + c]; };
                    const unsigned sum = at(2 * row, 2 * column) + at(2 * row, 2 * column + 1) +
                                         at(2 * row + 1, 2 * column) + at(2 * row + 1, 2 * column + 1);
                    // Adding 2 before dividing by 4 rounds to nearest, with halves going up: sums
                    // of 41, 42 and 43 give 10, 11 and 11.
                    if (half[(static_cast<std::size_t>(row) * (cw / 2) + column) * 4 + c] != (sum + 2) / 4) ++wrong;
                }
        EXPECT_EQ(wrong, 0);
    }
}

TEST_F(WindowRenderTest, TexturesCarryTheSameMipmapLevelsAsTheDriverWouldMake) {
    engine::SliceTable slices;
    engine::GlTextureCache cache(slices);
    // Random pixels, 32 × 8 and 4 × 16: their levels are halved on the CPU down to 1 × 1, through
    // levels one pixel high and one pixel wide, and match what the software driver the tests run
    // on makes itself (so screenshots stay the same; another GPU may round its own differently).
    for (const char* name : {"atlas/noise.png", "atlas/noise_tall.png"}) {
        SCOPED_TRACE(name);
        // This fills in the texture with the levels the engine made itself; the reference below
        // gets its levels from `glGenerateMipmap`.
        const engine::GlTexture& texture = cache.Get(name);
        ASSERT_TRUE(texture.loaded);
        std::vector<unsigned char> rgba;
        int w = 0;
        int h = 0;
        std::string error;
        ASSERT_TRUE(engine::GlTextureCache::Decode(name, rgba, w, h, error)) << error;
        GLuint reference = 0;
        glGenTextures(1, &reference);
        glBindTexture(GL_TEXTURE_2D, reference);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        glGenerateMipmap(GL_TEXTURE_2D);
        // Walks down to 1 × 1, each side halving but never below 1. The 32 × 8 image passes
        // through 16 × 4, 8 × 2, 4 × 1 and 2 × 1, six levels in all; the 4 × 16 image has five.
        for (int level = 0;; ++level) {
            EXPECT_EQ(ReadTexture(texture.id, level, 0, 0, w, h), ReadTexture(reference, level, 0, 0, w, h))
                << "level " << level;
            // Leaves after the 1 × 1 level has been compared and before halving again, since no
            // further level exists.
            if (w == 1 && h == 1) break;
            w = std::max(w / 2, 1);
            h = std::max(h / 2, 1);
        }
        glDeleteTextures(1, &reference);
    }
}

/// Sends the app to the background and back at a given time, as the system would.
class BackgroundTrip : public engine::Component {
public:
    // Seconds after the component's first update, not after the start of the program.
    double at = 0.0;
    // Makes the trip happen once; without it, the events would be pushed again on each later
    // update.
    bool sent = false;
    // Negative until the first update, which stores the time the wait is counted from.
    double start = -1.0;

protected:
    void OnUpdate() override {
        if (start < 0.0) start = engine::Time::RealTime();
        if (sent || engine::Time::RealTime() - start < at) return;
        sent = true;
        // The four events follow the order in which a mobile system sends them. All are queued in
        // one update, so the return is already waiting when the loop handles the departure and the
        // run cannot stay in the background.
        for (Uint32 type : {SDL_APP_WILLENTERBACKGROUND, SDL_APP_DIDENTERBACKGROUND, SDL_APP_WILLENTERFOREGROUND,
                            SDL_APP_DIDENTERFOREGROUND}) {
            SDL_Event event{};
            event.type = type;
            // SDL copies the event into its queue, so a local variable is enough.
            SDL_PushEvent(&event);
        }
    }
};

// Runs the complete window loop from a recorded input script, then checks callbacks, statistics
// and the screenshots on disk.
TEST_F(WindowRenderTest, ScriptedWindowedRunClicksSteersSavesAndTakesScreenshots) {
    const app::TemporaryFolder temp("rw_window_");
    const std::filesystem::path& out = temp.Path();
    engine::PlayOptions options;
    options.script = DataDir() / "script.json";
    // One picture is taken early and one late in the run, so the joystick area can be compared
    // between them. The trip to the background at 0.4 s falls in between.
    options.screenshots = {{0.1, out / "early.png"}, {0.9, out / "late.png"}};
    options.quitAfterSeconds = 1.0;
    // A fixed step makes the run independent of the machine's speed: 1 second at 1/60 is the 60
    // frames expected below.
    options.fixedStepSeconds = 1.0 / 60;
    options.dataDir = out / "data";

    // The counters live outside the setup function because the callbacks hold references to them
    // and run long after it has returned.
    int clicks = 0;
    int saves = 0;
    int backs = 0;
    Vec2 axesAtSave;
    engine::Engine* running = nullptr;
    auto setup = [&] {
        engine::Content::SetRoot(DataDir());  // the window itself read the game's content
        engine::WindowedGame game;
        game.engine = std::make_unique<engine::Engine>([&](engine::Scene& scene) {
            BuildDemo(scene);
            auto* button = scene.FindObjectOfType<engine::ui::Button>(true);
            // Ties the click handler's connection to the life of the button, so nothing else has
            // to hold on to it.
            button->KeepUntilDestroyed(button->OnClick.Add([&] { ++clicks; }));
            scene.CreateObject("Lifecycle")->AddComponent<BackgroundTrip>()->at = 0.4;
        });
        // Stays valid after `game` is returned, as moving the owning pointer does not move the
        // engine itself.
        running = game.engine.get();
        game.OnSaveRequested = [&] {
            ++saves;
            auto* stick = running->ActiveScene().FindObjectOfType<engine::Joystick>();
            // Each save overwrites the axes, so the checks see the last one, made when the run
            // quits with the drag still held.
            axesAtSave = {stick->Horizontal(), stick->Vertical()};
        };
        game.OnBackPressed = [&] { ++backs; };
        return game;
    };
    engine::PlayStats stats;
    // Clears the test root so that the window reads the game's own content as it opens; the setup
    // function then switches to the test scenes.
    engine::Content::SetRoot({});
    const auto started = std::chrono::steady_clock::now();
    const int status = engine::RunWindowedGame(options, setup, &stats);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // The run kept its data in the temporary folder, which goes away with this test, so later code
    // must not keep pointing there.
    engine::DataFolder::ClearOverride();
    window->MakeCurrent();  // the run had a window and context of its own

    EXPECT_EQ(status, 0);
    EXPECT_EQ(clicks, 1) << "the scripted tap on the button";
    EXPECT_EQ(backs, 1) << "Escape";
    EXPECT_EQ(saves, 2) << "going to the background saves, and so does quitting";
    EXPECT_NEAR(axesAtSave.x, 1.0f, 1e-3f) << "the drag to the right steers right";
    EXPECT_NEAR(axesAtSave.y, 0.0f, 1e-3f);
    EXPECT_EQ(stats.frames, 60) << "back from the background the game went on";
    EXPECT_EQ(stats.screenshotsWritten, 2);
    std::cout << "[ windowed ] " << stats.frames << " frames in " << seconds << " s; busiest frame "
              << stats.busiestFrameDrawCalls << " draw calls, " << stats.busiestFrameMs << " ms; mean "
              << stats.meanFrameMs << " ms, worst " << stats.worstFrameMs << " ms\n";

    std::vector<Image> shots;
    for (const char* name : {"early.png", "late.png"}) {
        int w = 0, h = 0, channels = 0;
        // The last argument asks for 3 channels in memory, while `channels` receives the number
        // stored in the file. The check below is therefore about the file itself.
        unsigned char* data = stbi_load((out / name).c_str(), &w, &h, &channels, 3);
        ASSERT_NE(data, nullptr) << name;
        // Copies the pixels before stb's buffer is freed on the next line.
        Image shot(std::vector<std::uint8_t>(data, data + w * h * 3), w, h, 3);
        stbi_image_free(data);
        ASSERT_EQ(w, kWidth);
        ASSERT_EQ(h, kHeight);
        EXPECT_EQ(channels, 3) << "screenshots keep RGB only";
        EXPECT_GT(shot.DistinctColours(), 12) << name;
        // The same points as in the framebuffer test, so the window path has to produce the same
        // picture in the same places.
        ExpectColour(kMarker, At(shot, WorldToPixel({1.5f, 2.5f, 0})), 2, name);
        ExpectColour(kButton, At(shot, CanvasToPixel({540 - 300, 300})), 2, name);
        shots.push_back(std::move(shot));
    }
    // The floating joystick sits where the finger went down (drawn with the game's own joystick
    // images: the window packs the game's sprites before the test scene loads).
    ASSERT_EQ(shots.size(), 2u);
    // The centre is at pixel (220, 460), and the square compared around it is 120 × 120, or 14400
    // pixels.
    const Vec2 centre = CanvasToPixel({540 - 100, 1000});
    int changed = 0;
    for (int y = static_cast<int>(centre.y) - 60; y < static_cast<int>(centre.y) + 60; ++y)
        for (int x = static_cast<int>(centre.x) - 60; x < static_cast<int>(centre.x) + 60; ++x) {
            const Rgb a = shots[0].At(x, y);
            const Rgb b = shots[1].At(x, y);
            // Adds up the differences of the three channels and ignores small sums, so slight
            // changes in shading do not count as the joystick.
            if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 30) ++changed;
        }
    EXPECT_GT(changed, 500) << "joystick base";
}

}  // namespace
}  // namespace rw::test

#endif  // ROOTWARD_HAS_WINDOW
