// What a windowed game reads before it opens a window: the window's and the renderer's tuning and
// the input script it replays, so bad content stops the game with one line naming the file.
#pragma once

#include <optional>
#include <string>

#include "engine/input/InputScript.hpp"
#include "engine/shell/PlatformSettings.hpp"
#include "engine/shell/PlayOptions.hpp"

namespace engine {

struct PlayContent {
    WindowSettings window;
    RenderSettings render;
    std::optional<InputScript> script;  ///< when the options name one

    /// Sets the data folder override of the options, then reads everything; false with the reason
    /// in `error` (a content error or a script that cannot be used).
    static bool Load(const PlayOptions& options, PlayContent& out, std::string& error);
};

}  // namespace engine
