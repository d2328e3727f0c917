// One tab of a TabsUI: its button and its page.
#pragma once

#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Settings.hpp"
#include "utils/TabButtonUI.hpp"

namespace rw {

struct TabPair {
    engine::Ref<TabButtonUI> Button;
    engine::Ref<engine::GameObject> Page;

    /// Opens or closes the tab: the page's active flag first, then the button's look.
    void SetActive(bool active) const;

    static void DescribeFields(engine::Schema<TabPair>& s) {
        s.Field("Button", &TabPair::Button);
        s.Field("Page", &TabPair::Page);
    }
};

}  // namespace rw
