// A tab view: one TabPair (button + page) open at a time; clicks on the tab buttons switch pages
// while IsInteractibe holds. The open tab is remembered in the stored preferences under the
// object's name followed by "_TabsUI_activePair" (an object named Tabs uses Tabs_TabsUI_activePair),
// so the menu reopens on the same page after every reload.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Settings.hpp"
#include "utils/TabPair.hpp"

namespace rw {

class TabsUI : public engine::Component {
public:
    static constexpr const char* kPrefsKeySuffix = "_TabsUI_activePair";

    /// Whether clicks on the tab buttons switch pages (SetActivvePage works either way).
    bool IsInteractibe = false;

    /// Opens tab `index` (closing the open one); nothing when it is already open. An index with no
    /// tab is refused with an error line.
    void SetActivvePage(int index);
    /// The open tab, −1 until one is opened.
    int ActivePair() const { return _activePair; }

    static void DescribeSettings(engine::Schema<TabsUI>& s) {
        s.Optional("_interactibleOnCreation", &TabsUI::_interactibleOnCreation);
        s.Field("_tabPairs", &TabsUI::_tabPairs);
    }

protected:
    /// Closes every tab, wires the tab buttons and opens the stored tab (the first one without a
    /// usable stored index).
    void OnCreate() override;

private:
    void ChangeActivePair(int pair);
    void SetActivePair(int pair);
    bool HasPair(int pair) const;

    bool _interactibleOnCreation = true;
    std::vector<TabPair> _tabPairs;
    int _activePair = -1;
    std::string _prefsKey;
};

}  // namespace rw
