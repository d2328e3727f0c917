#include "game/screens/MoneyUI.hpp"

#include <algorithm>
#include <cmath>

#include "engine/content/Localization.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Tween.hpp"
#include "engine/ui/RectTransform.hpp"
#include "utils/PelnorExtensions.hpp"
#include "utils/TimedActions.hpp"

namespace rw {

void MoneyUI::OnCreate() { KeepUntilDestroyed(engine::Localization::Changed().Add<&MoneyUI::OnLanguageChanged>(this)); }

void MoneyUI::SetMoney(int value) {
    _money = value;
    // A count sets the text every frame: it reuses its room.
    _text = PelnorExtensions::ToShortString(static_cast<float>(value));
    _text += "<sprite index=0>";
    _moneyUI->SetText(_text);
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
        const double from = old;
        const double value = from + (static_cast<double>(amount) - from) * engine::Clamp01(t);
        SetMoney(static_cast<int>(std::trunc(value)));  // between old and amount, so it fits
    });
}

void MoneyUI::SetActive(bool active) {
    if (active == _isActive) return;
    _isActive = active;
    if (active) {
        engine::Tweens::MoveBy(transform(), {-_hiddenOffset, 0, 0}, 0.5f).SetEase(engine::Ease::OutBack);
        return;
    }
    // Far enough right that its left edge passes the right edge of the screen, whatever its width.
    _hiddenOffset = 0;
    if (const auto* rect = GetComponent<engine::ui::RectTransform>())
        _hiddenOffset = std::max(0.0f, rect->ParentRect().max.x - rect->LayoutRect().min.x);
    engine::Tweens::MoveBy(transform(), {_hiddenOffset, 0, 0}, 0.5f).SetEase(engine::Ease::InBack);
}

}  // namespace rw
