// The root of a UI tree: lays its elements out at a reference resolution and scales them to the
// screen. Every RectTransform below it measures from the canvas rectangle, (0, 0) to Size(), in
// canvas units with y up; a canvas that fits the safe area measures from SafeRect() instead, so
// notches and rounded corners cover none of its elements (its full-screen ones neither). Canvases are drawn and hit in
// SortOrder (higher on top); canvases under another canvas are roots of their own and are skipped by the outer one.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Settings.hpp"
#include "engine/ui/RectMath.hpp"
#include "engine/ui/ScreenInsets.hpp"

namespace engine::ui {

class Canvas : public Component {
public:
    /// The layout size the content is authored for, in canvas units (portrait phone by default).
    Vec2 ReferenceResolution() const { return _referenceResolution; }
    void SetReferenceResolution(Vec2 size) { _referenceResolution = size; }
    /// 0 scales with the screen's width, 1 with its height, values between blend the two.
    float MatchWidthOrHeight() const { return _matchWidthOrHeight; }
    void SetMatchWidthOrHeight(float match) { _matchWidthOrHeight = match; }
    /// Canvases with a higher order draw above and take pointer hits first.
    int SortOrder() const { return _sortOrder; }
    void SetSortOrder(int order) { _sortOrder = order; }

    /// The screen in pixels: what the window last reported, or the reference resolution when no
    /// window did (headless runs).
    Vec2 ScreenSize() const;
    /// Pixels per canvas unit.
    float Scale() const;
    /// The canvas rectangle's size in canvas units (the screen size divided by Scale()).
    Vec2 Size() const;
    /// What the elements lay out in: (0, 0) .. Size(), or SafeRect() when the canvas fits the safe area.
    Rect CanvasRect() const { return _fitSafeArea ? SafeRect() : Rect{{0.0f, 0.0f}, Size()}; }
    /// The screen less its safe-area insets, canvas units.
    Rect SafeRect() const;
    bool FitsSafeArea() const { return _fitSafeArea; }
    void SetFitsSafeArea(bool fit) { _fitSafeArea = fit; }

    /// Screen pixels (origin bottom-left, y up) to canvas units and back.
    Vec2 ScreenToCanvas(Vec2 screenPoint) const { return screenPoint / Scale(); }
    Vec2 CanvasToScreen(Vec2 canvasPoint) const { return canvasPoint * Scale(); }

    /// Set by the window at start and on every resize; shared by every canvas of the process,
    /// so it survives scene reloads. Sizes that are not positive are ignored.
    static void SetScreenSize(Vec2 pixels);
    /// The whole window's drawable in pixels (the screen size is only its game area, letterboxed when
    /// the window is wider than the game); set by the window with the screen size.
    static void SetWindowSize(Vec2 pixels) { _windowSize = pixels; }
    /// Whether the window is wider than tall (a phone held sideways).
    static bool WindowIsLandscape() { return _windowSize.x > _windowSize.y; }
    /// Back to "no window": every canvas uses its reference resolution and the whole screen is safe (tests).
    static void ResetScreenSize();
    /// The screen's safe-area insets in pixels, set by the window with the screen size; shared by
    /// every canvas of the process. Negative or non-finite insets count as 0.
    static void SetSafeInsets(const ScreenInsets& pixels);
    static const ScreenInsets& SafeInsets() { return _safeInsets; }

    static void DescribeSettings(Schema<Canvas>& s) {
        s.Optional("referenceResolution", &Canvas::_referenceResolution);
        s.Optional("matchWidthOrHeight", &Canvas::_matchWidthOrHeight);
        s.Optional("sortOrder", &Canvas::_sortOrder);
        s.Optional("fitSafeArea", &Canvas::_fitSafeArea);
    }

protected:
    // a root of the UI pass while enabled; where it stands, the tree above stops drawing it
    void OnCreate() override;
    void OnEnable() override;

private:
    Vec2 _referenceResolution{1080.0f, 1920.0f};
    float _matchWidthOrHeight = 0.0f;
    int _sortOrder = 0;
    bool _fitSafeArea = false;

    static inline Vec2 _screenSize{};  // zero until a window reports its size
    static inline ScreenInsets _safeInsets{};
    static inline Vec2 _windowSize{};
};

}  // namespace engine::ui
