/*
 * Shows whatever state the setters hand in and turns presses into feedback and, for the buy
 * button, an event; it works out no price or affordability itself. The level, price and maximum
 * flag last set are kept, so a change of language can send them through the same setters again.
 * SetFree switches between the two buttons and reads the maximum flag for the badge, so a setter
 * that changes the flag has to run before it.
 */
#include "game/screens/UpgradePageUI.hpp"

#include <string>

#include "engine/content/Localization.hpp"
#include "game/flow/VibrationManager.hpp"
#include "utils/AudioManager.hpp"
#include "utils/Easing.hpp"
#include "utils/PelnorExtensions.hpp"
#include "utils/TimedActions.hpp"

namespace rw {

void UpgradePageUI::DescribeSettings(engine::Schema<UpgradePageUI>& s) {
    s.Field("_levelTextUI", &UpgradePageUI::_levelTextUI);
    s.Field("_buyBtn", &UpgradePageUI::_buyBtn);
    s.Field("_freeBtn", &UpgradePageUI::_freeBtn);
    s.Field("_availableUI", &UpgradePageUI::_availableUI);
    s.Optional("_tabBadgeUI", &UpgradePageUI::_tabBadgeUI);
    s.Field("_buyBtnPriceTextUI", &UpgradePageUI::_buyBtnPriceTextUI);
    s.Field("_freeBtnPriceTextUI", &UpgradePageUI::_freeBtnPriceTextUI);
}

void UpgradePageUI::OnCreate() {
    KeepUntilDestroyed(_buyBtn->OnClick.Add<&UpgradePageUI::OnBuyClick>(this));
    KeepUntilDestroyed(_freeBtn->OnClick.Add<&UpgradePageUI::OnBtnClick>(this));  // the free button never buys
    KeepUntilDestroyed(engine::Localization::Changed().Add<&UpgradePageUI::OnLanguageChanged>(this));
    // A page first shown after a switch of language got its texts written before it listened.
    OnLanguageChanged();
}

void UpgradePageUI::OnLanguageChanged() {
    SetLevel(_level);
    // SetPrice would clear the maximum flag and put a price over the maximum text, so a page at
    // the maximum skips it.
    if (!_isMax) SetPrice(_price);
}

void UpgradePageUI::OnBuyClick() {
    OnBtnClick();
    BuyButtonClicked.Invoke();
}

void UpgradePageUI::OnBtnClick() {
    AudioManager::Play("upgrade");
    VibrationManager::Haptic(engine::HapticType::Selection);
    // A second press within the half second replaces the running bounce; two at once would both
    // write the scale.
    if (_btnAnim) StopTask(_btnAnim);
    engine::Ref<engine::ui::Button> buy = _buyBtn;
    engine::Ref<engine::ui::Button> free = _freeBtn;
    _btnAnim = PelnorExtensions::DoForSeconds(*this, 0.5f, [buy, free](float t) {
        const float s = 1.0f + 0.1f * Easing::Jump(t, 2, 2.0f);
        if (buy) buy->transform().SetLocalScale({s, s, s});
        if (free) free->transform().SetLocalScale({s, s, s});
    });
}

void UpgradePageUI::SetLevel(int level) {
    _level = level;
    _levelTextUI->SetText(engine::Localization::Format("upgrade.level", std::to_string(level)));
}

void UpgradePageUI::SetPrice(int price) {
    _price = price;
    _isMax = false;
    const std::string text = PelnorExtensions::ToShortString(price) + "<sprite index=0>";
    _buyBtnPriceTextUI->SetText(text);
    _freeBtnPriceTextUI->SetText(text);
}

void UpgradePageUI::SetFree(bool free) {
    _availableUI->SetActive(!free);
    if (_tabBadgeUI) _tabBadgeUI->SetActive(!free && !_isMax);
    _buyBtn->object().SetActive(!free);
    _freeBtn->object().SetActive(free);
}

void UpgradePageUI::SetMax() {
    // Set before SetFree, which would otherwise show the badge. Only the buy button needs the
    // text, as SetFree(false) hides the free one.
    _isMax = true;
    SetFree(false);
    _buyBtnPriceTextUI->SetTextKey("upgrade.max");
}

}  // namespace rw
