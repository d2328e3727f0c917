// Tutorials 2 and 3: lock the upgrade menu on one parameter's page and point a pulsing finger at its
// upgrade button until the player presses it.
#pragma once

#include "engine/core/GameObject.hpp"
#include "engine/core/Settings.hpp"
#include "engine/ui/Button.hpp"
#include "game/tutorials/Tutorial.hpp"
#include "utils/TabsUI.hpp"

namespace rw {

class UpgradeTutorial : public Tutorial {
public:
    void Begin() override;

    static void DescribeSettings(engine::Schema<UpgradeTutorial>& s);

private:
    void OnUpgradeClick();

    engine::Ref<engine::GameObject> _startBtn;
    engine::Ref<engine::GameObject> _tapToStartUI;  ///< optional: the start button's hint, away with it
    engine::Ref<engine::GameObject> _darkingUI;
    engine::Ref<TabsUI> _tabsUI;
    engine::Ref<engine::GameObject> _fingerUI;
    int _pageIndex = 0;  ///< the page of the parameter in the upgrade menu
    engine::Ref<engine::ui::Button> _upgradeBtn;
    engine::Subscription _upgradeClick;  // until the first press
};

}  // namespace rw
