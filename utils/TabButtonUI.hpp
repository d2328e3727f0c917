// The button of one tab: shows its "selected" decoration (scale 1) while its page is open and hides
// it (scale 0) otherwise. Its clicks are those of the button it holds.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Settings.hpp"
#include "engine/ui/Button.hpp"

namespace rw {

class TabButtonUI : public engine::Component {
public:
    void SetActive(bool active);
    bool IsActive() const { return _isActive; }
    /// The button's click event.
    engine::Event<>& OnClick();

    static void DescribeSettings(engine::Schema<TabButtonUI>& s) {
        s.Field("_active", &TabButtonUI::_active);
        s.Field("_button", &TabButtonUI::_button);
    }

private:
    engine::Ref<engine::GameObject> _active;  ///< the "selected" decoration
    engine::Ref<engine::ui::Button> _button;
    bool _isActive = false;
    engine::Event<> _noButton;  // stands in once the button is gone, so callers never see null
};

}  // namespace rw
