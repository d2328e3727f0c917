// What the window tests share: the scripted first run played with screenshots, and a screenshot the
// game wrote read back as RGB to look at.
#pragma once

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/GameBinary.hpp"

namespace rw::test {

struct Screenshot {
    int w = 0, h = 0;
    std::vector<unsigned char> rgb;  ///< rows from the top, as the file stores them

    bool Load(const std::filesystem::path& file) {
        int channels = 0;
        unsigned char* data = stbi_load(file.c_str(), &w, &h, &channels, 3);
        if (!data) return false;
        rgb.assign(data, data + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3);
        stbi_image_free(data);
        return true;
    }
    /// The pixel at (x, y) in pixels from the bottom-left corner, RGB.
    const unsigned char* At(int x, int y) const {
        return &rgb[(static_cast<std::size_t>(h - 1 - y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) *
                    3];
    }
    /// The pixel at a point of the 1080 × 1920 layout canvas (x right, y up), RGB.
    const unsigned char* AtCanvas(float x, float y) const {
        return At(static_cast<int>(x / 1080.0f * static_cast<float>(w)),
                  static_cast<int>(y / 1920.0f * static_cast<float>(h)));
    }
};

/// Plays the scripted first run in `dir` (its saves in dir/data), with `options` added, writing
/// start.png (2.4 s), run.png (8 s), tree.png (22 s), summary.png (26 s) and stats.json, quitting after
/// `quitAfter` seconds. Empty on success, else why the test cannot run here.
inline std::string PlayScreenshotRun(const std::filesystem::path& dir, const std::string& options,
                                     const std::string& quitAfter) {
    std::filesystem::create_directories(dir / "data");
    const int status =
        RunGame(dir, "play " + options +
                         " --data-dir data --script '" ROOTWARD_TEST_DATA_DIR
                         "/game_window/first_run.json' --fixed-step 0.05 --screenshot-at 2.4:start.png "
                         "--screenshot-at 8:run.png --screenshot-at 22:tree.png --screenshot-at 26:summary.png "
                         "--quit-after " +
                         quitAfter + " --stats stats.json");
    if (status == 1 && !std::filesystem::exists(dir / "start.png"))
        return "no GL context here: " + ReadText(dir / "play.log");
    EXPECT_EQ(status, 0) << ReadText(dir / "play.log");
    return {};
}

}  // namespace rw::test
