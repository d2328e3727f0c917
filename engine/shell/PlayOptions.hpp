// What `rootward play` is asked to do beyond playing: replay a script, take screenshots, quit.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace engine {

/// A PNG of the window as shown by the first frame at or after `seconds` of the game's real clock.
struct ScreenshotRequest {
    double seconds = 0.0;
    std::filesystem::path file;
};

struct PlayOptions {
    std::filesystem::path script;                ///< --script FILE: timed input (InputScript); empty for none
    std::vector<ScreenshotRequest> screenshots;  ///< --screenshot-at SECONDS:FILE, repeatable
    /// --ui-tree: with each screenshot FILE.png also FILE.ui.json, the UI as shown (ui::DescribeUiTree).
    bool uiTree = false;
    double quitAfterSeconds = -1.0;  ///< --quit-after SECONDS; negative runs until the window closes
    std::filesystem::path dataDir;   ///< --data-dir DIR; empty keeps the default data folder
    /// > 0: every frame counts exactly this many seconds and frames run as fast as they are drawn
    /// (deterministic scripted runs); 0: the real clock, paced by vsync and the target frame rate.
    double fixedStepSeconds = 0.0;
    /// --stats FILE: a JSON summary of the frames written when the game quits; empty for none.
    std::filesystem::path statsFile;
    /// --unbatched: every sprite, mesh and image drawn on its own (to compare the batched drawing with).
    bool unbatched = false;
    /// --draw-every-frame: draw frames that would show the picture already on screen too (to
    /// compare leaving them out with).
    bool drawEveryFrame = false;
    /// Window size in screen points; 0 takes the content's size.
    int windowWidth = 0;
    int windowHeight = 0;
};

/// "SECONDS:FILE" (the first colon splits) → a request; nothing when the seconds are not a finite
/// number >= 0 or the file is empty.
std::optional<ScreenshotRequest> ParseScreenshotRequest(std::string_view text);

}  // namespace engine
