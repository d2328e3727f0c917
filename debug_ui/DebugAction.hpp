// A debug action: the button hands the number typed into the input to the listeners and clears the
// input to "0". Text that does not parse raises nothing and stays. Nothing is stored.
//
// Content settings: "_onClick" (a list of DebugBinding listeners), "_input", "_button". Code
// listeners go on the OnClick event. T is int (an integer input) or float (a decimal input).
#pragma once

#include <optional>
#include <type_traits>
#include <vector>

#include "debug_ui/DebugBinding.hpp"
#include "debug_ui/DebugBindings.hpp"
#include "debug_ui/DebugNumberText.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Settings.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/InputField.hpp"

namespace rw {

template <class T>
class DebugAction : public engine::Component {
public:
    /// Raised with the typed number, after the content's bindings.
    engine::Event<T> OnClick;

protected:
    template <class S>
    static void DescribeActionSettings(engine::Schema<S>& s) {
        s.Optional("_onClick", &DebugAction::_onClick);
        s.Field("_input", &DebugAction::_input);
        s.Field("_button", &DebugAction::_button);
    }

    void OnCreate() override {
        _input->SetContentType(std::is_same_v<T, int> ? engine::ui::InputContentType::Integer
                                                      : engine::ui::InputContentType::Decimal);
    }
    void OnStart() override {
        this->KeepUntilDestroyed(_button->OnClick.template Add<&DebugAction::OnButtonClick>(this));
    }

private:
    void OnButtonClick() {
        std::optional<T> value;
        if constexpr (std::is_same_v<T, int>)
            value = DebugNumberText::ParseInt(_input->Text());
        else
            value = DebugNumberText::ParseFloat(_input->Text());
        if (!value) return;
        DebugBindings<T>::Invoke(_onClick, scene(), *value);
        OnClick.Invoke(*value);
        _input->SetText("0");
    }
    std::vector<DebugBinding> _onClick;
    engine::Ref<engine::ui::InputField> _input;
    engine::Ref<engine::ui::Button> _button;
};

}  // namespace rw
