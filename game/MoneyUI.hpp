// The on-screen money counter: counts smoothly to every new balance and slides in and out of the
// right screen edge with the menus.
#pragma once

#include "engine/Component.hpp"
#include "engine/Settings.hpp"
#include "engine/ui/Label.hpp"

namespace rw {

class MoneyUI : public engine::Component {
public:
    int Money() const { return _money; }
    /// Shows `value` at once: its short form followed by the coin icon.
    void SetMoney(int value);
    /// Counts from the value shown now to `amount` over 0.5 s (at once while the counter is hidden).
    void SetMoneyWithAnimation(int amount);
    void Show() { SetActive(true); }
    void Hide() { SetActive(false); }
    void SetActive(bool active);

    static void DescribeSettings(engine::Schema<MoneyUI>& s) { s.Field("_moneyUI", &MoneyUI::_moneyUI); }

private:
    engine::Ref<engine::ui::Label> _moneyUI;
    int _money = 0;
    bool _isActive = true;
    engine::TaskHandle _count;
};

/// Marks content objects that show earned money; it has no behaviour.
class EarnedMoneyUI : public engine::Component {};

}  // namespace rw
