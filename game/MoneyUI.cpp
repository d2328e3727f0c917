/*
 * Shows the balance as shortened text with a sprite after it, set at once or counted over half a
 * second. Each counting step goes through the plain setter, so the stored value matches the text
 * even mid-count.
 */
#include "game/MoneyUI.hpp"

#include <cmath>

#include "engine/GameObject.hpp"
#include "engine/Tween.hpp"
#include "utils/PelnorExtensions.hpp"
#include "utils/TimedActions.hpp"

namespace rw {

void MoneyUI::SetMoney(int value) {
    _money = value;
    _moneyUI->SetText(PelnorExtensions::ToShortString(static_cast<float>(value)) + "<sprite index=0>");
}

void MoneyUI::SetMoneyWithAnimation(int amount) {
    const int old = _money;
    if (!object().ActiveInHierarchy()) {
        SetMoney(amount);
        return;
    }
    // A new count replaces a running one; it starts from what is shown now.
    if (_count) StopTask(_count);
    _count = PelnorExtensions::DoForSeconds(*this, 0.5f, [this, old, amount](float t) {
        // Clamping keeps the count from overshooting the target. From 10 to 15, t = 0.5 gives
        // 12.5, shown as 12.
        const float value = engine::LerpUnclamped(static_cast<float>(old), static_cast<float>(amount),
                                                  engine::Clamp01(t));
        SetMoney(static_cast<int>(std::trunc(value)));
    });
}

void MoneyUI::SetActive(bool active) {
    // The slides are relative, so repeating one would shift the counter another 300 units.
    if (active == _isActive) return;
    _isActive = active;
    if (active)
        engine::Tweens::MoveBy(transform(), {-300, 0, 0}, 0.5f).SetEase(engine::Ease::OutBack);
    else
        engine::Tweens::MoveBy(transform(), {300, 0, 0}, 0.5f).SetEase(engine::Ease::InBack);
}

}  // namespace rw
