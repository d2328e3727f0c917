/*
 * Shows a tab's open state through the scale of its decoration and hands out the held button's
 * click event. The state is recorded even without a decoration, so IsActive() still answers
 * correctly.
 */
#include "utils/TabButtonUI.hpp"

namespace rw {

void TabButtonUI::SetActive(bool active) {
    _isActive = active;
    if (engine::GameObject* decoration = _active.Get())
        decoration->transform().SetLocalScale(active ? engine::Vec3{1, 1, 1} : engine::Vec3{0, 0, 0});
}

engine::Event<>& TabButtonUI::OnClick() {
    engine::ui::Button* button = _button.Get();
    // The fallback is a member because the returned reference must outlive this call.
    return button ? button->OnClick : _noButton;
}

}  // namespace rw
