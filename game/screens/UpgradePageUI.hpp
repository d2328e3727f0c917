// The page of one upgradable parameter in the upgrade menu: level, price, buy / free / max states,
// and a bounce, a sound and a haptic tick on every press. While the upgrade can be bought, a "!" badge
// shows on the page and on its tab, so the tabs tell which pages are worth a look.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Settings.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Label.hpp"

namespace rw {

class UpgradePageUI : public engine::Component {
public:
    /// Raised by a press of the buy button, after its feedback.
    engine::Event<> BuyButtonClicked;

    void SetLevel(int level);
    void SetPrice(int price);
    /// The free (unaffordable) state instead of the buy state.
    void SetFree(bool free);
    void SetBuy() { SetFree(false); }
    void SetMax();

    static void DescribeSettings(engine::Schema<UpgradePageUI>& s);

protected:
    void OnCreate() override;

private:
    void OnBtnClick();
    void OnBuyClick();
    /// Writes the level and the price again in the language now in use.
    void OnLanguageChanged();

    engine::Ref<engine::ui::Label> _levelTextUI;
    engine::Ref<engine::ui::Button> _buyBtn;
    engine::Ref<engine::ui::Button> _freeBtn;
    engine::Ref<engine::GameObject> _availableUI;
    engine::Ref<engine::GameObject> _tabBadgeUI;  // optional: the "!" on this page's tab, shown while it can be bought
    engine::Ref<engine::ui::Label> _buyBtnPriceTextUI;
    engine::Ref<engine::ui::Label> _freeBtnPriceTextUI;
    engine::TaskHandle _btnAnim;
    int _level = 1;  // as shown
    int _price = 0;  // as shown, unless at the maximum
    bool _isMax = false;
};

}  // namespace rw
