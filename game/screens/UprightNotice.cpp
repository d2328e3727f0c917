/*
 * Compares the window's shape with the state last shown and acts only on a change, so turning
 * sideways asks for the pause once and turning back merely hides the notice.
 */
#include "game/screens/UprightNotice.hpp"

#include "engine/core/Scene.hpp"
#include "engine/ui/Canvas.hpp"
#include "game/flow/GameManager.hpp"

namespace rw {

void UprightNotice::DescribeSettings(engine::Schema<UprightNotice>& s) { s.Field("_notice", &UprightNotice::_notice); }

void UprightNotice::OnCreate() {
    _notice->SetActive(false);
    // Called directly, so a scene that starts sideways asks for the pause too.
    Show(engine::ui::Canvas::WindowIsLandscape());
}

void UprightNotice::OnUpdate() {
    const bool landscape = engine::ui::Canvas::WindowIsLandscape();
    if (landscape != _shown) Show(landscape);
}

void UprightNotice::Show(bool shown) {
    _shown = shown;
    _notice->SetActive(shown);
    if (!shown) return;
    if (auto* game = scene().FindObjectOfType<GameManager>()) game->OnScreenLost();  // the same pause as a lost screen
}

}  // namespace rw
