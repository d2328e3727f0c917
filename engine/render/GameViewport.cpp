/*
 * Places the game area within a drawable and converts points between window fractions and that
 * area's pixels, flipping y on the way.
 */
#include "engine/render/GameViewport.hpp"

#include <cmath>

namespace engine {

PixelRect FitGameViewport(int drawableWidth, int drawableHeight, float maxAspect) {
    if (drawableWidth <= 0 || drawableHeight <= 0) return {};
    const float aspect = static_cast<float>(drawableWidth) / static_cast<float>(drawableHeight);
    // A zero, negative or NaN maxAspect means no limit.
    if (!(maxAspect > 0.0f) || aspect <= maxAspect) return {0, 0, drawableWidth, drawableHeight};
    // For 1920 × 1080 and 0.5625, 607.5 rounds to 608, and x becomes (1920 - 608) / 2 = 656.
    const int width = static_cast<int>(std::lround(static_cast<float>(drawableHeight) * maxAspect));
    return {(drawableWidth - width) / 2, 0, width, drawableHeight};
}

// Nothing is clamped: a point on the left bar gets a negative x.
Vec2 WindowFractionToViewport(Vec2 fraction, int drawableWidth, int drawableHeight, const PixelRect& viewport) {
    const float px = fraction.x * static_cast<float>(drawableWidth);
    const float pyUp = (1.0f - fraction.y) * static_cast<float>(drawableHeight);
    return {px - static_cast<float>(viewport.x), pyUp - static_cast<float>(viewport.y)};
}

Vec2 ViewportToWindowFraction(Vec2 viewportPoint, int drawableWidth, int drawableHeight, const PixelRect& viewport) {
    if (drawableWidth <= 0 || drawableHeight <= 0) return {};
    const float px = viewportPoint.x + static_cast<float>(viewport.x);
    const float pyUp = viewportPoint.y + static_cast<float>(viewport.y);
    return {px / static_cast<float>(drawableWidth), 1.0f - pyUp / static_cast<float>(drawableHeight)};
}

}  // namespace engine
