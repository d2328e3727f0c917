// A debug action: the button hands the whole number typed into the input to the listeners and clears
// the input to "0". Text that does not parse raises nothing and stays. Nothing is stored.
//
// Content settings: "_onClick" (a list of DebugBinding listeners), "_input", "_button". Code
// listeners go on the OnClick event.
#pragma once

#include <vector>

#include "debug_ui/DebugBinding.hpp"
#include "engine/Component.hpp"
#include "engine/Event.hpp"
#include "engine/Settings.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/InputField.hpp"

namespace rw {

class DebugIntAction : public engine::Component {
public:
    /// Raised with the typed number, after the content's bindings.
    engine::Event<int> OnClick;

    static void DescribeSettings(engine::Schema<DebugIntAction>& s);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    void OnButtonClick();

    std::vector<DebugBinding> _onClick;
    engine::Ref<engine::ui::InputField> _input;
    engine::Ref<engine::ui::Button> _button;
};

}  // namespace rw
