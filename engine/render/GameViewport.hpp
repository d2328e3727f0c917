// Where the portrait game area sits in the window's drawable, and how window points map into it.
//
// The game draws at the drawable's real pixel size (sharp on high-DPI screens). A drawable wider
// than the game's widest aspect gets the game area as a centred column with bars on both sides; a
// narrower one (a tall phone) is filled completely and the UI's anchors absorb the difference.
// Viewport pixels have their origin at the game area's bottom-left corner, y up, as the UI expects.
#pragma once

#include "engine/core/Math.hpp"

namespace engine {

/// A rectangle of whole pixels, origin bottom-left.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    constexpr bool operator==(const PixelRect&) const = default;
    constexpr bool Contains(Vec2 p) const {
        return p.x >= static_cast<float>(x) && p.x < static_cast<float>(x + width) && p.y >= static_cast<float>(y) &&
               p.y < static_cast<float>(y + height);
    }
};

/// The game area inside a drawable of `drawableWidth` × `drawableHeight` pixels: all of it unless
/// it is wider than `maxAspect` (width / height). Empty for an empty drawable.
PixelRect FitGameViewport(int drawableWidth, int drawableHeight, float maxAspect);

/// A point given as fractions of the window (0..1, x right, y down: SDL's touch coordinates) to
/// viewport pixels (origin at the game area's bottom-left, y up).
Vec2 WindowFractionToViewport(Vec2 fraction, int drawableWidth, int drawableHeight, const PixelRect& viewport);

/// The inverse of WindowFractionToViewport (scripted input placed in the game area).
Vec2 ViewportToWindowFraction(Vec2 viewportPoint, int drawableWidth, int drawableHeight, const PixelRect& viewport);

}  // namespace engine
