// Which frames the window draws. A frame whose picture (see PictureSignature) is the one already on
// screen is left out: nothing drawn, nothing presented, while the game steps as before. A frame that
// changes only decorative motion (elements marked as such, programs that animate with time) draws
// at most at the decorative frame rate. A forced frame (the first after a scene load, a
// screenshot's) always draws.
#pragma once

#include "engine/render/PictureSignature.hpp"

namespace engine {

class RedrawGate {
public:
    /// `decorativeFrameRate` > 0: frames per second of decorative motion alone.
    explicit RedrawGate(int decorativeFrameRate);

    /// Whether the frame at `seconds` of game time draws `picture`.
    bool Draw(const Picture& picture, double seconds, bool forced);
    /// What was on screen is lost (the window was exposed or came back): the next frame draws.
    void Invalidate() { _onScreen = false; }

private:
    double _decorativeInterval;
    Picture _shown;
    double _shownAt = 0.0;
    bool _onScreen = false;
};

}  // namespace engine
