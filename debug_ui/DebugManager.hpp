// The debug panel: a button opens an overlay that pauses the game (time scale 0) over a column of
// fields; a reset button returns every field to its default and the exit button closes the panel,
// writing the stored preferences and resuming at time scale 1. Closed at creation: content puts the
// manager after the panel, so that the fields are created (and hand on their stored values) before
// the panel is hidden.
#pragma once

#include <vector>

#include "debug_ui/BaseDebugField.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Settings.hpp"
#include "engine/ui/Button.hpp"

namespace rw {

class DebugManager : public engine::Component {
public:
    bool IsOpen() const { return _isOpen; }
    /// The fields the reset button resets: those on active direct children of the container at creation.
    const std::vector<engine::Ref<BaseDebugField>>& Fields() const { return _fields; }

    static void DescribeSettings(engine::Schema<DebugManager>& s);

protected:
    void OnCreate() override;

private:
    void OpenSettings();
    void CloseSettings();
    void ResetSettings();

    engine::Ref<engine::ui::Button> _settingsBtn;
    engine::Ref<engine::ui::Button> _resetBtn;
    engine::Ref<engine::ui::Button> _exitBtn;
    engine::Ref<engine::GameObject> _settings;  ///< the panel
    engine::Ref<engine::GameObject> _fieldsContainer;
    std::vector<engine::Ref<BaseDebugField>> _fields;
    bool _isOpen = false;
};

}  // namespace rw
