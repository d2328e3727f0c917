// Scripted input (`rootward play --script`) turned into ordinary SDL events, so it takes the
// player's own path: pointer events become touches at the same place of the game area, keys key
// presses, text typed text.
#pragma once

#include <cstdint>
#include <string>

#include "engine/input/InputScript.hpp"
#include "engine/render/GameViewport.hpp"

namespace engine {

class SdlScriptPlayer {
public:
    explicit SdlScriptPlayer(InputScript script) : _script(std::move(script)) {}

    /// Names of keys the keyboard does not know, comma-separated; empty when all are known.
    std::string UnknownKeys() const;
    /// Pushes the events due at `time` into SDL's queue, placed in `viewport` of the drawable.
    void PushDue(double time, std::uint32_t windowId, int drawableWidth, int drawableHeight, const PixelRect& viewport);

private:
    InputScript _script;
};

}  // namespace engine
