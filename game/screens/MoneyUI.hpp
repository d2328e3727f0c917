// The on-screen money counter: counts smoothly to every new balance and slides in and out of the
// right screen edge with the menus. Counting is in whole coins (double precision holds every 32-bit
// count exactly), so the largest balance shows as itself and a count near it never wraps negative.
#pragma once

#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Settings.hpp"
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
    /// Whether the counter is on screen (or sliding onto it).
    bool IsShown() const { return _isActive; }

    static void DescribeSettings(engine::Schema<MoneyUI>& s) { s.Field("_moneyUI", &MoneyUI::_moneyUI); }

protected:
    void OnCreate() override;

private:
    /// The short form of the amount is the language's ("1.2千", "1.2K").
    void OnLanguageChanged() { SetMoney(_money); }

    engine::Ref<engine::ui::Label> _moneyUI;
    std::string _text;  ///< the label's text, kept so that counting does not allocate
    int _money = 0;
    bool _isActive = true;
    float _hiddenOffset = 0;  ///< how far the last hide moved the counter right; showing moves it back
    engine::TaskHandle _count;
};

/// Marks content objects that show earned money; it has no behaviour.
class EarnedMoneyUI : public engine::Component {};

}  // namespace rw
