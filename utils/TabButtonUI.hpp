// The button of one tab: shows its "selected" decoration (scale 1) while its page is open and hides
// it (scale 0) otherwise. Its clicks are those of the button it holds.
#pragma once

#include "engine/Component.hpp"
#include "engine/Event.hpp"
#include "engine/GameObject.hpp"
#include "engine/Ref.hpp"
#include "engine/Settings.hpp"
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
