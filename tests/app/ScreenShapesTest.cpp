// Every screen on every phone shape, in both languages, checked from the UI as drawn: the real game
// played offscreen at each shape (a copy of the content with the window's size and safe-area insets
// changed) with a screenshot and its UI tree (`--ui-tree`) per screen. On each one every drawn
// element lies inside the safe area with a margin or entirely off the screen, every full-screen one
// aside; no two texts overlap; every text fits its label; every button on screen is a thumb's size
// (44 CSS px on a 360 px wide phone: 132 canvas units, as the canvas is always 1080 units across);
// every text on top has a contrast of at least 4.5:1 with what the screenshot shows behind it.
// The screenshots stay beside the binaries (screenshots/shapes/SHAPE/LANGUAGE/) for a person to look at.
#ifdef ROOTWARD_HAS_WINDOW

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "app/TemporaryFolder.hpp"
#include "engine/core/Settings.hpp"
#include "tests/support/GameBinary.hpp"
#include "tests/support/Screenshot.hpp"

namespace rw::test {
namespace {

constexpr float kMargin = 12.0f;  // canvas units between a shown element and the safe area's edge
constexpr float kThumb = 132.0f;  // canvas units: 44 CSS px at 360 px across
constexpr float kSlack = 0.5f;    // canvas units of rounding

struct Shape {
    const char* name;
    int width, height;               // the window, pixels
    float left, bottom, right, top;  // its unsafe edges, pixels
};

// A 16:9 phone, a 19.5:9 one with a notch and a home bar, a 20:9 one with a camera hole and a status
// bar, a narrow 3:9 window and a 3:4 tablet (letterboxed to 9:16).
const Shape kShapes[] = {
    {"360x640", 360, 640, 0, 0, 0, 0}, {"390x844", 390, 844, 0, 34, 0, 47}, {"412x915", 412, 915, 0, 16, 0, 32},
    {"300x900", 300, 900, 0, 0, 0, 0}, {"768x1024", 768, 1024, 0, 0, 0, 0},
};

struct Language {
    const char* code;
    const char* locale;
};
const Language kLanguages[] = {{"zh", "zh_CN"}, {"en", "en_US"}};

struct Box {
    float x0, y0, x1, y1;
    static Box Of(const engine::Json& a) { return {a[0], a[1], a[2], a[3]}; }
    bool Inside(const Box& o) const {
        return x0 >= o.x0 - kSlack && y0 >= o.y0 - kSlack && x1 <= o.x1 + kSlack && y1 <= o.y1 + kSlack;
    }
    bool Apart(const Box& o) const {
        return x1 <= o.x0 + kSlack || o.x1 <= x0 + kSlack || y1 <= o.y0 + kSlack || o.y1 <= y0 + kSlack;
    }
    Box Shrunk(float by) const { return {x0 + by, y0 + by, x1 - by, y1 - by}; }
    float W() const { return x1 - x0; }
    float H() const { return y1 - y0; }
    std::string Describe() const {
        return "(" + std::to_string(int(x0)) + ", " + std::to_string(int(y0)) + ")..(" + std::to_string(int(x1)) +
               ", " + std::to_string(int(y1)) + ")";
    }
};

/// The checks on one screen's UI tree; `what` names the screen in failures.
void CheckScreen(const std::filesystem::path& treeFile, const std::string& what) {
    std::ifstream in(treeFile);
    ASSERT_TRUE(in) << what << ": no UI tree " << treeFile;
    const engine::Json tree = engine::Json::parse(in);
    const engine::Json* ui = nullptr;
    for (const auto& c : tree["canvases"])
        if (c["name"] == "UI") ui = &c;
    ASSERT_NE(ui, nullptr) << what;
    const Box screen{0, 0, (*ui)["size"][0], (*ui)["size"][1]};
    const Box safe = Box::Of((*ui)["safe"]);
    std::vector<std::pair<std::string, Box>> texts;
    for (const auto& e : (*ui)["elements"]) {
        const std::string path = e["path"];
        if (path.rfind("UI/Debug/", 0) == 0) continue;  // the developer's panel, not in players' builds
        if (!e["drawn"]) continue;
        // A label's text, not its rectangle, is what shows.
        const Box r = Box::Of(e.contains("ink") ? e["ink"] : e["rect"]);
        if (r.Apart(screen)) continue;  // hidden off the screen
        const bool fullScreen = r.W() >= safe.W() - kSlack && r.H() >= safe.H() - kSlack;
        if (fullScreen) texts.clear();  // a dimmer or an overlay: what was drawn before lies under it
        if (!fullScreen) {
            EXPECT_TRUE(r.Inside(safe.Shrunk(kMargin)))
                << what << ": " << path << " at " << r.Describe() << " is not inside the safe area " << safe.Describe()
                << " with a margin of " << kMargin;
        }
        if (e.contains("button")) {
            EXPECT_GE(std::min(r.W(), r.H()), kThumb - kSlack)
                << what << ": " << path << " is too small for a thumb: " << r.W() << " x " << r.H();
        }
        if (e.contains("text")) {
            EXPECT_TRUE(e["fits"].get<bool>())
                << what << ": " << path << " \"" << e["text"].get<std::string>() << "\" does not fit its label";
            texts.emplace_back(path + " \"" + e["text"].get<std::string>() + "\"", Box::Of(e["ink"]));
        }
    }
    for (std::size_t i = 0; i < texts.size(); ++i)
        for (std::size_t j = i + 1; j < texts.size(); ++j)
            EXPECT_TRUE(texts[i].second.Apart(texts[j].second))
                << what << ": " << texts[i].first << " at " << texts[i].second.Describe() << " overlaps "
                << texts[j].first << " at " << texts[j].second.Describe();
}

// ---- text contrast, from the pixels ----

constexpr double kMinContrast = 4.5;  // normal text (large text may have 3:1; we ask 4.5 of every text)

/// Relative luminance of an sRGB colour, 0..1 components.
double Luminance(double r, double g, double b) {
    const auto linear = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
}

double Contrast(double la, double lb) { return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05); }

/// Every colour a label's text is drawn in: its own (unless a colour tag covers all of it) and each
/// "<color #RRGGBB>" in it.
std::vector<std::array<double, 3>> TextColours(const std::string& text, const engine::Json& own) {
    std::vector<std::array<double, 3>> out;
    const auto tagged = text.rfind("<color #", 0) == 0 && text.size() > 9 && text.find("</color>") + 8 == text.size();
    if (!tagged) out.push_back({own[0], own[1], own[2]});
    for (std::size_t at = text.find("<color #"); at != std::string::npos; at = text.find("<color #", at + 1)) {
        const unsigned v = static_cast<unsigned>(std::stoul(text.substr(at + 8, 6), nullptr, 16));
        out.push_back({((v >> 16) & 255) / 255.0, ((v >> 8) & 255) / 255.0, (v & 255) / 255.0});
    }
    return out;
}

/// The contrast of every text on top of the screen with its background as drawn: the commonest colour
/// of the pixels around its glyphs (in the block its text takes), the glyphs' own colour left out.
/// A text under a later full-screen element (a dimmer, an overlay) is not on top and is left alone.
void CheckContrast(const std::filesystem::path& png, const std::filesystem::path& treeFile, const std::string& what) {
    Screenshot picture;
    ASSERT_TRUE(picture.Load(png)) << what << ": no screenshot " << png;
    std::ifstream in(treeFile);
    const engine::Json tree = engine::Json::parse(in);
    const engine::Json* ui = nullptr;
    for (const auto& c : tree["canvases"])
        if (c["name"] == "UI") ui = &c;
    ASSERT_NE(ui, nullptr) << what;
    const float scale = (*ui)["scale"];
    const float width = (*ui)["size"][0], height = (*ui)["size"][1];
    // The game area sits in the middle of the window (letterboxed at wider shapes).
    const float ox = (static_cast<float>(picture.w) - width * scale) / 2;
    const float oy = (static_cast<float>(picture.h) - height * scale) / 2;
    const Box safe = Box::Of((*ui)["safe"]);
    struct Text {
        std::string path, text;
        Box ink;
        engine::Json colour;
    };
    std::vector<Text> onTop;
    for (const auto& e : (*ui)["elements"]) {
        const std::string path = e["path"];
        if (path.rfind("UI/Debug/", 0) == 0 || !e["drawn"]) continue;
        const Box r = Box::Of(e.contains("ink") ? e["ink"] : e["rect"]);
        if (r.W() >= safe.W() - kSlack && r.H() >= safe.H() - kSlack) onTop.clear();  // as in CheckScreen
        if (e.contains("text")) onTop.push_back({path, e["text"], r, e["color"]});
    }
    for (const Text& t : onTop) {
        const int x0 = std::max(0, static_cast<int>(ox + t.ink.x0 * scale)),
                  x1 = std::min(picture.w, static_cast<int>(ox + t.ink.x1 * scale));
        const int y0 = std::max(0, static_cast<int>(oy + t.ink.y0 * scale)),
                  y1 = std::min(picture.h, static_cast<int>(oy + t.ink.y1 * scale));
        if (x1 - x0 < 2 || y1 - y0 < 2) continue;  // off the screen
        for (const auto& c : TextColours(t.text, t.colour)) {
            const double alpha = t.colour[3];
            // The commonest colour (to 3 bits a channel) of the pixels that are not the text's own.
            std::map<int, std::array<double, 4>> buckets;  // key → count, sums of r, g, b
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) {
                    const unsigned char* p = picture.At(x, y);
                    const double d =
                        std::abs(p[0] / 255.0 - c[0]) + std::abs(p[1] / 255.0 - c[1]) + std::abs(p[2] / 255.0 - c[2]);
                    if (d < 0.25) continue;
                    auto& b = buckets[(p[0] >> 5) << 6 | (p[1] >> 5) << 3 | p[2] >> 5];
                    b[0] += 1, b[1] += p[0], b[2] += p[1], b[3] += p[2];
                }
            if (buckets.empty()) continue;
            const auto common = std::max_element(
                buckets.begin(), buckets.end(), [](const auto& a, const auto& b) { return a.second[0] < b.second[0]; });
            const auto& b = common->second;
            const double bg[3] = {b[1] / b[0] / 255.0, b[2] / b[0] / 255.0, b[3] / b[0] / 255.0};
            const double fg[3] = {alpha * c[0] + (1 - alpha) * bg[0], alpha * c[1] + (1 - alpha) * bg[1],
                                  alpha * c[2] + (1 - alpha) * bg[2]};
            const double ratio = Contrast(Luminance(fg[0], fg[1], fg[2]), Luminance(bg[0], bg[1], bg[2]));
            EXPECT_GE(ratio, kMinContrast) << what << ": " << t.path << " \"" << t.text << "\" has a contrast of "
                                           << ratio << " with its background (" << int(bg[0] * 255) << ", "
                                           << int(bg[1] * 255) << ", " << int(bg[2] * 255) << ")";
        }
    }
}

/// One launch: its data folder, what it needs there, and its screens with their times.
struct Launch {
    const char* dataDir;
    const char* script;  // in tests/data/game_window, or null
    std::vector<std::pair<const char*, double>> screens;
    double quitAfter;
    int tab = -1;                  // the upgrade page stored as the one shown; -1: none stored
    const char* environment = "";  // more of the game's environment, as NAME='VALUE'
};

void WriteLaterProgress(const std::filesystem::path& dir, int tab) {
    std::filesystem::create_directories(dir);
    const std::string game = "'" + GameExecutable().string() + "'";
    ASSERT_EQ(std::system((game + " save write playerprogress '" + (dir / "player_playerprogress.data").string() +
                           "' --money 5000 --level 5 > /dev/null")
                              .c_str()),
              0);
    // A deep best: the run ends short of it and of the finish.
    ASSERT_EQ(std::system((game + " save write rootprogress '" + (dir / "player_rootprogress.data").string() +
                           "' --best-depth 400 --stars 3 > /dev/null")
                              .c_str()),
              0);
    std::ofstream prefs(dir / "preferences.json");
    prefs << R"({"entries": {"game_version": {"type": "string", "value": "1.0.0"},
               "last_played_tutorial_index": {"type": "int", "value": 3})";
    if (tab >= 0) prefs << R"(, "Tabs_TabsUI_activePair": {"type": "int", "value": )" << tab << "}";
    prefs << R"(}, "format": 1})";
}

class ScreenShapes : public ::testing::TestWithParam<Shape> {};

TEST_P(ScreenShapes, EveryScreenFitsInBothLanguages) {
    if (!std::filesystem::exists(GameExecutable())) GTEST_SKIP() << "no rootward binary next to the tests";
    const Shape& shape = GetParam();
    const auto kept = GameExecutable().parent_path() / "screenshots" / "shapes" / shape.name;
    const app::TemporaryFolder temp(std::string("rw_shape_") + shape.name + "_");
    const std::filesystem::path& dir = temp.Path();
    const auto content = dir / "content";
    std::filesystem::copy(ROOTWARD_CONTENT_DIR, content, std::filesystem::copy_options::recursive);
    {
        const auto file = content / "platform" / "window.json";
        std::ifstream in(file);
        engine::Json window = engine::Json::parse(in);
        window["width"] = shape.width;
        window["height"] = shape.height;
        window["safeInsets"] = {
            {"left", shape.left}, {"bottom", shape.bottom}, {"right", shape.right}, {"top", shape.top}};
        std::ofstream(file) << window.dump(1);
    }
    const std::vector<Launch> launches = {
        // A first launch: the start screen, the first tutorial, a run and its summary, a new record.
        {"first", "first_run.json", {{"start", 2.4}, {"tutorial", 3.1}, {"run", 7.0}, {"summary-record", 31.0}}, 31.2},
        // A later one: the upgrade page under the start button, the settings over it, a run that ends
        // short of the finish and of the best depth.
        {"later", "later_run.json", {{"upgrade-0", 2.4}, {"settings", 3.4}, {"summary-short", 40.0}}, 40.2},
        {"tab1", nullptr, {{"upgrade-1", 2.4}}, 2.5, 1},
        {"tab2", nullptr, {{"upgrade-2", 2.4}}, 2.5, 2},
        {"tab3", nullptr, {{"upgrade-3", 2.4}}, 2.5, 3},
        {"tab4", nullptr, {{"upgrade-4", 2.4}}, 2.5, 4},
        // The storage notice: every save of the progress fails. A first launch saves at once, so the
        // start screen brings it up; on a later launch the summary's save does, and the notice waits
        // until the summary has gone instead of covering its title.
        {"first-notice", nullptr, {{"notice", 2.4}}, 2.5, -1, "ROOTWARD_IO_FAULT='rename:1+:EIO@player_'"},
        {"later-notice",
         "later_run.json",
         {{"notice-summary", 40.0}},
         40.2,
         -1,
         "ROOTWARD_IO_FAULT='rename:1+:EIO@player_'"},
    };
    for (const Language& language : kLanguages) {
        for (const Launch& launch : launches) {
            const auto data = dir / language.code / launch.dataDir;
            if (!std::string_view(launch.dataDir).starts_with("first")) WriteLaterProgress(data, launch.tab);
            std::string arguments = "play --fixed-step 0.05 --ui-tree --data-dir '" + data.string() + "'";
            if (launch.script)
                arguments +=
                    std::string(" --script '") + ROOTWARD_TEST_DATA_DIR + "/game_window/" + launch.script + "'";
            for (const auto& [name, at] : launch.screens)
                arguments += " --screenshot-at " + std::to_string(at) + ":'" + (data / name).string() + ".png'";
            arguments += " --quit-after " + std::to_string(launch.quitAfter);
            const int status = RunGame(dir, arguments, language.locale,
                                       "ROOTWARD_CONTENT_DIR='" + content.string() + "' " + launch.environment);
            if (status == 1 && !std::filesystem::exists(data / (std::string(launch.screens[0].first) + ".png")))
                GTEST_SKIP() << "no GL context here: " << ReadText(dir / "play.log");
            ASSERT_EQ(status, 0) << ReadText(dir / "play.log");
            std::filesystem::create_directories(kept / language.code);
            for (const auto& [name, at] : launch.screens) {
                const auto png = data / (std::string(name) + ".png");
                std::filesystem::copy_file(png, kept / language.code / png.filename(),
                                           std::filesystem::copy_options::overwrite_existing);
                CheckScreen(data / (std::string(name) + ".ui.json"),
                            std::string(shape.name) + " " + language.code + " " + name);
                CheckContrast(png, data / (std::string(name) + ".ui.json"),
                              std::string(shape.name) + " " + language.code + " " + name);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Phones, ScreenShapes, ::testing::ValuesIn(kShapes), [](const ::testing::TestParamInfo<Shape>& info) {
        return "Shape" + std::string(info.param.name).replace(std::string(info.param.name).find('x'), 1, "by");
    });

}  // namespace
}  // namespace rw::test

#endif
