/*
 * Grows an element by its canvas's safe-area insets and remembers how much it has added. Each
 * update applies only the difference from that amount, so repeated calls do not add up, and a
 * canvas that stops fitting the safe area gets the growth taken back.
 */
#include "engine/ui/CoverScreen.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"

namespace engine::ui {

void CoverScreen::OnCreate() { Follow(); }

void CoverScreen::OnUpdate() { Follow(); }

void CoverScreen::Follow() {
    auto* rect = GetComponent<RectTransform>();
    const Canvas* canvas = rect ? rect->GetCanvas() : nullptr;
    if (!canvas) return;
    ScreenInsets want;
    if (canvas->FitsSafeArea()) {
        const Rect safe = canvas->SafeRect();
        const Vec2 size = canvas->Size();
        want = {safe.min.x, safe.min.y, size.x - safe.max.x, size.y - safe.max.y};
    }
    if (want == _applied) return;
    // Each side moves out by its inset: the size grows by both, the pivot moves by their difference.
    const float dl = want.left - _applied.left, dr = want.right - _applied.right;
    const float db = want.bottom - _applied.bottom, dt = want.top - _applied.top;
    const Vec2 pivot = rect->Pivot();
    // With pivot 0.5, a bottom inset of 40 and a top inset of 100 add 140 to the height and move
    // the pivot up by 30.
    rect->SetSizeDelta(rect->SizeDelta() + Vec2{dl + dr, db + dt});
    rect->SetAnchoredPosition(rect->AnchoredPosition() +
                              Vec2{dr * pivot.x - dl * (1 - pivot.x), dt * pivot.y - db * (1 - pivot.y)});
    _applied = want;
}

}  // namespace engine::ui
