// The real game in a real window, as a player sees it: `rootward play` without a display server
// (SDL's offscreen driver), a first launch, the start screen, a run steered by a script and the
// summary, checked on screenshots (RGB only).
#ifdef ROOTWARD_HAS_WINDOW

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/TemporaryFolder.hpp"

namespace rw::test {
namespace {

struct Shot {
    int w = 0, h = 0;
    std::vector<unsigned char> rgb;
    bool Load(const std::filesystem::path& file) {
        int channels = 0;
        unsigned char* data = stbi_load(file.c_str(), &w, &h, &channels, 3);
        if (!data) return false;
        rgb.assign(data, data + w * h * 3);
        stbi_image_free(data);
        return true;
    }
    /// The pixel at a point of the 1080 × 1920 layout canvas (x right, y up), RGB.
    const unsigned char* AtCanvas(float x, float y) const {
        const int px = static_cast<int>(x / 1080.0f * w);
        const int py = h - 1 - static_cast<int>(y / 1920.0f * h);
        return &rgb[static_cast<std::size_t>((py * w + px) * 3)];
    }
    /// Pixels in a canvas rectangle that pass `test`.
    template <class F>
    int Count(float x0, float y0, float x1, float y1, F test) const {
        int n = 0;
        for (float y = y0; y < y1; y += 1920.0f / h)
            for (float x = x0; x < x1; x += 1080.0f / w)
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

std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::filesystem::path Executable() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path() / "rootward";
}

TEST(GameWindow, AFirstLaunchRunAndSummaryAsThePlayerSeesThem) {
    const auto exe = Executable();
    if (!std::filesystem::exists(exe)) GTEST_SKIP() << "no rootward binary next to the tests";
    const app::TemporaryFolder temp("rw_game_window_");
    const std::filesystem::path& dir = temp.Path();
    const std::string script = std::string(ROOTWARD_TEST_DATA_DIR) + "/game_window/first_run.json";
    const std::string command =
        "cd '" + dir.string() + "' && SDL_VIDEODRIVER=offscreen LP_NUM_THREADS=1 ALSOFT_DRIVERS=null "
        "ASAN_OPTIONS=detect_leaks=0 '" + exe.string() + "' play --data-dir data --script '" + script +
        "' --fixed-step 0.05 --screenshot-at 2.4:start.png --screenshot-at 7:run.png --screenshot-at 26:summary.png "
        "--quit-after 26.5 > play.log 2>&1";
    const int status = std::system(command.c_str());
    if (WEXITSTATUS(status) == 1 && std::filesystem::exists(dir / "play.log") &&
        !std::filesystem::exists(dir / "start.png"))
        GTEST_SKIP() << "no GL context here: " << ReadText(dir / "play.log");
    ASSERT_EQ(WEXITSTATUS(status), 0) << ReadText(dir / "play.log");

    Shot start, run, summary;
    ASSERT_TRUE(start.Load(dir / "start.png"));
    ASSERT_TRUE(run.Load(dir / "run.png"));
    ASSERT_TRUE(summary.Load(dir / "summary.png"));
    for (const Shot* s : {&start, &run, &summary}) EXPECT_GT(s->DistinctColours(), 40) << "a blank frame";

    // The start button where the layout puts it: green, with its label's white glyphs on it.
    const unsigned char* button = start.AtCanvas(540 - 200, 900);
    EXPECT_GT(button[1], button[0] + 30);
    EXPECT_GT(button[1], button[2] + 30);
    const auto white = [](const unsigned char* p) { return p[0] > 235 && p[1] > 235 && p[2] > 235; };
    EXPECT_GT(start.Count(440, 860, 640, 940, white), 30) << "the button's Chinese label drawn as glyphs";

    // During the run the camera is down in the ground: mostly soil, not sky.
    const auto sky = [](const unsigned char* p) { return p[2] > p[0] + 40; };
    EXPECT_LT(run.Count(100, 1000, 980, 1800, sky), start.Count(100, 1000, 980, 1800, sky) / 4);

    // The summary: its continue button and its dark title glyphs on the light panel.
    const unsigned char* cont = summary.AtCanvas(540 - 200, 420);
    EXPECT_GT(cont[1], cont[0] + 30) << "the continue button";
    const auto dark = [](const unsigned char* p) { return p[0] < 120 && p[1] < 100 && p[2] < 80; };
    EXPECT_GT(summary.Count(340, 1500, 740, 1620, dark), 30) << "the summary title";
}

}  // namespace
}  // namespace rw::test

#endif
