#include "game/tutorials/UpgradeTutorial.hpp"

#include "engine/core/Tween.hpp"

namespace rw {

void UpgradeTutorial::DescribeSettings(engine::Schema<UpgradeTutorial>& s) {
    s.Field("_startBtn", &UpgradeTutorial::_startBtn);
    s.Optional("_tapToStartUI", &UpgradeTutorial::_tapToStartUI);
    s.Field("_darkingUI", &UpgradeTutorial::_darkingUI);
    s.Field("_tabsUI", &UpgradeTutorial::_tabsUI);
    s.Field("_fingerUI", &UpgradeTutorial::_fingerUI);
    s.Field("_pageIndex", &UpgradeTutorial::_pageIndex);
    s.Field("_upgradeBtn", &UpgradeTutorial::_upgradeBtn);
}

void UpgradeTutorial::Begin() {
    _startBtn->SetActive(false);
    if (_tapToStartUI) _tapToStartUI->SetActive(false);
    _darkingUI->SetActive(true);
    _tabsUI->IsInteractibe = false;
    _tabsUI->SetActivvePage(_pageIndex);
    _fingerUI->SetActive(true);
    engine::Tweens::ScaleTo(_fingerUI->transform(), engine::Vec3::One() * 1.1f, 0.5f)
        .SetLoops(-1, engine::LoopType::Yoyo);
    // Attached after the page's own listener, so a press buys first and ends the tutorial second.
    _upgradeClick = _upgradeBtn->OnClick.Add<&UpgradeTutorial::OnUpgradeClick>(this);
}

void UpgradeTutorial::OnUpgradeClick() {
    // Detached after the first press: later presses must not end the tutorial again.
    _upgradeClick.Reset();
    _darkingUI->SetActive(false);
    _tabsUI->IsInteractibe = true;
    _fingerUI->SetActive(false);
    engine::Tweens::Kill(*_fingerUI);
    _startBtn->SetActive(true);
    if (_tapToStartUI) _tapToStartUI->SetActive(true);
    End();
}

}  // namespace rw
