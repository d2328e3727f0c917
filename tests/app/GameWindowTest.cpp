// The real game in a real window, as a player sees it: `rootward play` without a display server
// (SDL's offscreen driver), a first launch, the start screen, a run steered by a script and the
// summary, checked on screenshots (RGB only); and every screen in each language the system can ask
// for, the screenshots kept for a look.
#ifdef ROOTWARD_HAS_WINDOW

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/TemporaryFolder.hpp"
#include "engine/storage/DataFolderLock.hpp"
#include "game/saves/SaveSystem.hpp"
#include "tests/support/GameBinary.hpp"
#include "tests/support/Screenshot.hpp"

namespace rw::test {
namespace {

struct Shot : Screenshot {
    /// Pixels in a canvas rectangle that pass `test`.
    template <class F>
    int Count(float x0, float y0, float x1, float y1, F test) const {
        int n = 0;
        for (float y = y0; y < y1; y += 1920.0f / static_cast<float>(h))
            for (float x = x0; x < x1; x += 1080.0f / static_cast<float>(w))
                if (test(AtCanvas(x, y))) ++n;
        return n;
    }
    int DistinctColours() const {
        std::vector<int> seen;
        for (std::size_t i = 0; i + 2 < rgb.size(); i += 3 * 97) {
            const int c = (rgb[i] >> 3) << 10 | (rgb[i + 1] >> 3) << 5 | rgb[i + 2] >> 3;
            if (std::find(seen.begin(), seen.end(), c) == seen.end()) seen.push_back(c);
        }
        return static_cast<int>(seen.size());
    }
};

/// One windowed session in a folder of its own, removed afterwards.
struct Session {
    app::TemporaryFolder temp{"rw_game_window_"};
    const std::filesystem::path& dir = temp.Path();

    /// Plays the first-run script offscreen with a screenshot per "time:file" request; `contentDir`
    /// replaces the shipped content when given. Empty when there is no GL context here.
    std::string Play(const std::string& shots, double quitAfter, const std::filesystem::path& contentDir = {}) {
        const std::string script = std::string(ROOTWARD_TEST_DATA_DIR) + "/game_window/first_run.json";
        const std::string environment = contentDir.empty() ? "" : "ROOTWARD_CONTENT_DIR='" + contentDir.string() + "'";
        const int status = RunGame(dir,
                                   "play --data-dir data --script '" + script + "' --fixed-step 0.05 " + shots +
                                       " --quit-after " + std::to_string(quitAfter),
                                   "zh_CN", environment);
        if (status == 1 && !HasPng()) return "no GL context here: " + ReadText(dir / "play.log");
        EXPECT_EQ(status, 0) << ReadText(dir / "play.log");
        return {};
    }
    bool HasPng() const {
        for (const auto& e : std::filesystem::directory_iterator(dir))
            if (e.path().extension() == ".png") return true;
        return false;
    }
};

const auto kWhite = [](const unsigned char* p) { return p[0] > 235 && p[1] > 235 && p[2] > 235; };
const auto kDark = [](const unsigned char* p) { return p[0] < 120 && p[1] < 100 && p[2] < 80; };
// The boost block's warm colours (its orange and red bands, the orange reward button), which
// nothing else on the summary panel uses.
const auto kWarm = [](const unsigned char* p) { return p[0] > 200 && p[1] < 190 && p[2] < 110; };

/// The summary's continue button and its title; `boost` tells whether the boost block shows: the
/// needle's white bar standing out of the band strip, the bands and the reward button below them.
void ExpectSummary(const Shot& summary, bool boost) {
    const unsigned char* cont = summary.AtCanvas(540 - 200, 420);
    EXPECT_GT(cont[1], cont[0] + 30) << "the continue button";
    EXPECT_GT(summary.Count(340, 1500, 740, 1620, kDark), 30) << "the summary title";
    // The panel's centre is at canvas (540, 990), drawn at 1.5 × its layout; the band strip's centre
    // is 213 layout units below it (y 670, 60 high), the reward button's 290 (y 555).
    const int warm = summary.Count(130, 480, 950, 705, kWarm);
    const int needle = summary.Count(120, 703, 960, 716, kWhite);
    if (boost) {
        EXPECT_GT(warm, 2000) << "the bands and the reward button";
        EXPECT_GT(needle, 2) << "the needle above the band strip";
        EXPECT_GT(summary.Count(340, 520, 740, 590, kWhite), 30) << "the reward button's label";
    } else {
        EXPECT_LT(warm, 20) << "no band and no reward button without the boost block";
        EXPECT_EQ(needle, 0) << "no needle";
    }
}

TEST(GameWindow, AFirstLaunchRunAndSummaryAsThePlayerSeesThem) {
    if (!std::filesystem::exists(GameExecutable())) GTEST_SKIP() << "no rootward binary next to the tests";
    Session session;
    const auto& dir = session.dir;
    const std::string skip =
        session.Play("--screenshot-at 2.4:start.png --screenshot-at 7:run.png --screenshot-at 31:summary.png", 31.5);
    if (!skip.empty()) GTEST_SKIP() << skip;

    Shot start, run, summary;
    ASSERT_TRUE(start.Load(dir / "start.png"));
    ASSERT_TRUE(run.Load(dir / "run.png"));
    ASSERT_TRUE(summary.Load(dir / "summary.png"));
    for (const Shot* s : {&start, &run, &summary}) EXPECT_GT(s->DistinctColours(), 40) << "a blank frame";

    // The start button where the layout puts it: green, with its label's white glyphs on it.
    const unsigned char* button = start.AtCanvas(540 - 200, 900);
    EXPECT_GT(button[1], button[0] + 30);
    EXPECT_GT(button[1], button[2] + 30);
    EXPECT_GT(start.Count(440, 860, 640, 940, kWhite), 30) << "the button's Chinese label drawn as glyphs";

    // During the run the camera is down in the ground: mostly soil, not sky.
    const auto sky = [](const unsigned char* p) { return p[2] > p[0] + 40; };
    EXPECT_LT(run.Count(100, 1000, 980, 1800, sky), start.Count(100, 1000, 980, 1800, sky) / 4);

    // As shipped, the summary offers the continue button only.
    ExpectSummary(summary, false);
}

TEST(GameWindow, TheSummaryShowsTheWholeBoostBlockWhenTheContentSwitchesItOn) {
    if (!std::filesystem::exists(GameExecutable())) GTEST_SKIP() << "no rootward binary next to the tests";
    Session session;
    const auto content = session.dir / "content";
    std::filesystem::copy(ROOTWARD_CONTENT_DIR, content, std::filesystem::copy_options::recursive);
    {
        const auto file = content / "ui" / "summary.json";
        std::ifstream in(file);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::string off = "\"_showBoost\": false";
        const auto at = text.find(off);
        ASSERT_NE(at, std::string::npos) << "the switch in " << file;
        text.replace(at, off.size(), "\"_showBoost\": true");
        std::ofstream(file) << text;
    }
    const std::string skip = session.Play("--screenshot-at 31:summary.png", 31.5, content);
    if (!skip.empty()) GTEST_SKIP() << skip;
    Shot summary;
    ASSERT_TRUE(summary.Load(session.dir / "summary.png"));
    ExpectSummary(summary, true);
}

/// Runs the game in `dir` with the system's language set to `locale`; its exit status.
int Play(const std::filesystem::path& dir, const std::string& locale, const std::string& arguments) {
    return RunGame(dir, "play --fixed-step 0.05 " + arguments, locale);
}

TEST(GameWindow, ASecondGameOnTheSameFolderSaysSoAndEnds) {
    if (!std::filesystem::exists(GameExecutable())) GTEST_SKIP() << "no rootward binary next to the tests";
    const app::TemporaryFolder temp("rw_window_busy_");
    const std::filesystem::path data = temp.Path() / "data";
    const auto first = engine::DataFolderLock::Take(data);  // as a game playing there holds it
    EXPECT_EQ(Play(temp.Path(), "zh_CN", "--data-dir data --quit-after 30"), 1);
    EXPECT_EQ(ReadText(temp.Path() / "play.log"),
              "rootward play: another game is using the data folder data; close it first\n");
    EXPECT_FALSE(std::filesystem::exists(data / "preferences.json"));  // nothing read or written there
}

TEST(GameWindow, EveryScreenInChineseAndInEnglish) {
    if (!std::filesystem::exists(GameExecutable())) GTEST_SKIP() << "no rootward binary next to the tests";
    const auto kept = GameExecutable().parent_path() / "screenshots";  // beside the binaries, for a look
    const std::string tour = std::string(ROOTWARD_TEST_DATA_DIR) + "/game_window/tour.json";
    struct Language {
        const char* code;
        const char* locale;
    };
    std::map<std::string, std::map<std::string, Shot>> shots;
    for (const Language language : {Language{"zh", "zh_CN"}, Language{"en", "en_US"}}) {
        const app::TemporaryFolder temp("rw_screens_" + std::string(language.code) + "_");
        const std::filesystem::path& dir = temp.Path();
        std::filesystem::create_directories(dir / "later");
        // A first launch: the start screen, the settings menu opened over it, a run and its summary.
        const int first = Play(dir, language.locale,
                               "--data-dir first --script '" + tour +
                                   "' --screenshot-at 2.4:start.png --screenshot-at 3.4:settings.png "
                                   "--screenshot-at 9:run.png --screenshot-at 33:summary.png --quit-after 33.2");
        if (first == 1 && !std::filesystem::exists(dir / "start.png"))
            GTEST_SKIP() << "no GL context here: " << ReadText(dir / "play.log");
        ASSERT_EQ(first, 0) << ReadText(dir / "play.log");
        // A later launch, tutorials done and money to spend: the upgrade page under the start button.
        ASSERT_EQ(std::system(("'" + GameExecutable().string() + "' save write playerprogress '" +
                               (dir / "later" / "player_playerprogress.data").string() +
                               "' --money 5000 --level 2 > /dev/null")
                                  .c_str()),
                  0);
        std::ofstream(dir / "later" / "preferences.json")
            << R"({"entries": {"game_version": {"type": "string", "value": "1.0.0"},
                   "last_played_tutorial_index": {"type": "int", "value": 3}}, "format": 1})";
        ASSERT_EQ(Play(dir, language.locale, "--data-dir later --screenshot-at 2.4:upgrade.png --quit-after 2.5"), 0)
            << ReadText(dir / "play.log");

        std::filesystem::create_directories(kept / language.code);
        for (const char* name : {"start", "settings", "run", "summary", "upgrade"}) {
            const auto file = dir / (std::string(name) + ".png");
            ASSERT_TRUE(shots[language.code][name].Load(file)) << file;
            EXPECT_GT(shots[language.code][name].DistinctColours(), 40) << language.code << " " << name << ": blank";
            std::filesystem::copy_file(file, kept / language.code / file.filename(),
                                       std::filesystem::copy_options::overwrite_existing);
        }
    }

    // Each screen's texts where its layout puts them: light glyphs on the buttons, dark ones on the
    // panels. The same places differ between the two languages, and nothing else does much.
    struct Text {
        const char* screen;
        const char* what;
        float x0, y0, x1, y1;  // canvas rectangle, y up
        bool light;
    };
    const Text texts[] = {
        {"start", "the start button's label", 300, 860, 780, 940, true},
        {"start", "the tap hint", 340, 1070, 740, 1140, false},
        {"settings", "the menu's title", 360, 1500, 720, 1580, false},
        {"settings", "the language row's label", 330, 1050, 620, 1130, false},
        {"settings", "the language button", 650, 1060, 870, 1120, true},
        {"settings", "the backup button's label", 200, 915, 500, 965, true},
        {"summary", "the title", 300, 1500, 780, 1620, false},
        {"summary", "the continue button", 300, 400, 780, 480, true},
        {"summary", "why the run ended, under the title", 340, 1478, 740, 1536, false},
        {"start", "the level number above the hint", 380, 1250, 700, 1330, false},
        {"run", "the level number under the depth gauge", 50, 476, 290, 536, true},
        {"upgrade", "the page's title", 320, 330, 760, 400, false},
    };
    for (const Text& t : texts) {
        const auto& zh = shots["zh"][t.screen];
        const auto& en = shots["en"][t.screen];
        const auto glyph = t.light ? +kWhite : +kDark;
        EXPECT_GT(zh.Count(t.x0, t.y0, t.x1, t.y1, glyph), 30) << t.screen << ": " << t.what << " in Chinese";
        EXPECT_GT(en.Count(t.x0, t.y0, t.x1, t.y1, glyph), 30) << t.screen << ": " << t.what << " in English";
        int differing = 0;
        for (float y = t.y0; y < t.y1; y += 4)
            for (float x = t.x0; x < t.x1; x += 4)
                if (glyph(zh.AtCanvas(x, y)) != glyph(en.AtCanvas(x, y))) ++differing;
        EXPECT_GT(differing, 20) << t.screen << ": " << t.what << " is the same in both languages";
    }

    // With money for every upgrade, each tab of the upgrade menu wears its red "!" badge at its top
    // right corner (tab centres 200 units apart at y 580, 180 × 150 large).
    const auto red = [](const unsigned char* p) { return p[0] > 170 && p[1] < 90 && p[2] < 90; };
    for (const char* language : {"zh", "en"})
        for (int tab = 0; tab < 5; ++tab) {
            const float right = 540.0f + 200.0f * static_cast<float>(tab - 2) + 90.0f;
            EXPECT_GT(shots[language]["upgrade"].Count(right - 36, 620, right + 4, 672, red), 30)
                << language << ": the badge of tab " << tab;
        }
}

/// The first-run script's start and steering, then `extra` events (JSON objects, comma-separated).
std::string FirstRunScriptWith(const std::string& extra) {
    return R"({ "canvas": [1080, 1920], "events": [
        { "time": 2.5, "type": "pointerDown", "position": [540, 900] },
        { "time": 2.6, "type": "pointerUp", "position": [540, 900] },
        { "time": 3.2, "type": "keyDown", "key": "Down" }, )" +
           extra + "] }";
}

TEST(GameWindow, LosingTheWindowMidRunPausesTheRunWithTheSettingsOpen) {
    if (!std::filesystem::exists(GameExecutable())) GTEST_SKIP() << "no rootward binary next to the tests";
    // Without the pause the first run ends (its summary shows) well before the last screenshot.
    for (const char* lost : {"minimized", "focusLost"}) {
        SCOPED_TRACE(lost);
        Session session;
        const auto& dir = session.dir;
        std::ofstream(dir / "script.json") << FirstRunScriptWith(
            std::string(R"({ "time": 6, "type": "window", "event": ")") + lost +
            R"(" }, { "time": 7, "type": "window", "event": "restored" }, { "time": 7, "type": "window", "event": "focusGained" })");
        const int status = RunGame(dir,
                                   "play --data-dir data --script script.json --fixed-step 0.05 "
                                   "--screenshot-at 5:run.png --screenshot-at 30:paused.png --quit-after 30.2");
        if (status == 1 && !session.HasPng()) GTEST_SKIP() << "no GL context here: " << ReadText(dir / "play.log");
        ASSERT_EQ(status, 0) << ReadText(dir / "play.log");
        const std::string analytics = ReadText(dir / "data" / "analytics.jsonl");
        EXPECT_NE(analytics.find("\"LevelStart\""), std::string::npos) << analytics;
        EXPECT_EQ(analytics.find("\"LevelEnd\""), std::string::npos) << "the run went on unattended: " << analytics;
        Shot run, paused;
        ASSERT_TRUE(run.Load(dir / "run.png"));
        ASSERT_TRUE(paused.Load(dir / "paused.png"));
        // The settings menu is down over the run: its title in dark glyphs on the panel.
        EXPECT_LT(run.Count(360, 1500, 720, 1580, kDark), 30) << "no menu before";
        EXPECT_GT(paused.Count(360, 1500, 720, 1580, kDark), 30) << "the settings menu's title";
    }
}

TEST(GameWindow, AKillRightAfterAPurchaseKeepsTheUpgradeWithTheTutorialThatMadeIt) {
    if (!std::filesystem::exists(GameExecutable())) GTEST_SKIP() << "no rootward binary next to the tests";
    Session session;
    const auto data = session.dir / "data";
    std::filesystem::create_directories(data);
    // After the first run: money for the speed upgrade, whose tutorial points at the buy button.
    ASSERT_EQ(std::system(("'" + GameExecutable().string() + "' save write playerprogress '" +
                           (data / "player_playerprogress.data").string() + "' --money 5000 --level 1 > /dev/null")
                              .c_str()),
              0);
    std::ofstream(data / "preferences.json") << R"({"entries": {"game_version": {"type": "string", "value": "1.0.0"},
               "last_played_tutorial_index": {"type": "int", "value": 1}}, "format": 1})";
    std::ofstream(session.dir / "script.json") << R"({ "canvas": [1080, 1920], "events": [
        { "time": 2.5, "type": "pointerDown", "position": [540, 105] },
        { "time": 2.6, "type": "pointerUp", "position": [540, 105] },
        { "time": 3.5, "type": "kill" } ] })";
    const int status = RunGame(session.dir,
                               "play --data-dir data --script script.json --fixed-step 0.05 "
                               "--screenshot-at 1:start.png --quit-after 10");
    if (status == 1 && !session.HasPng()) GTEST_SKIP() << "no GL context here: " << ReadText(session.dir / "play.log");
    ASSERT_EQ(status, 128 + SIGKILL) << "killed by the script: " << ReadText(session.dir / "play.log");

    const auto preferences = nlohmann::json::parse(ReadText(data / "preferences.json"), nullptr, false);
    EXPECT_EQ(preferences.value("/entries/last_played_tutorial_index/value"_json_pointer, -1), 2)
        << "the upgrade tutorial ended with the purchase: " << preferences;
    std::vector<std::uint8_t> bytes[2];
    int i = 0;
    for (const char* name : {"player_playerprogress.data", "player_rootprogress.data"}) {
        std::ifstream in(data / name, std::ios::binary);
        bytes[i++].assign(std::istreambuf_iterator<char>(in), {});
    }
    PlayerProgress player;
    RootProgress roots;
    std::string error;
    ASSERT_TRUE(SaveSystem::Decode(bytes[0], player, error)) << error;
    ASSERT_TRUE(SaveSystem::Decode(bytes[1], roots, error)) << "the upgrade's record: " << error;
    EXPECT_EQ(roots.ParameterLevels[0], 2) << "the speed upgrade bought";
    EXPECT_LT(player.Money, 5000) << "and paid for";
}

}  // namespace
}  // namespace rw::test

#endif
