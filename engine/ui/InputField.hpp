// A one-line text input. Typed text arrives through TypeText / Backspace (the window feeds them to
// the focused field); each accepted character and each backspace is one keystroke and raises
// OnValueChanged with the whole text. The caret always sits at the end of the text.
//
// Content types filter keystrokes: Integer takes digits and a leading '-'; Decimal also takes one
// '.'; Standard takes any printable character (no line breaks). The text never grows beyond the
// character limit (code points; 0 = none) nor kMaxTextBytes.
//
// Keyboard focus: at most one field in the process has it. A click on a field focuses it; a press
// anywhere else, disabling the field or destroying it takes it away.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/content/NamedEnumCodec.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Settings.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/PointerClickReceiver.hpp"

namespace engine::ui {

enum class InputContentType : std::uint8_t { Standard, Integer, Decimal };

inline constexpr NamedEnumValue<InputContentType> kInputContentTypeNames[] = {{"Standard", InputContentType::Standard},
                                                                              {"Integer", InputContentType::Integer},
                                                                              {"Decimal", InputContentType::Decimal}};

}  // namespace engine::ui

namespace engine {
template <>
struct FieldCodec<ui::InputContentType> : ui::NamedEnumCodec<ui::InputContentType, ui::kInputContentTypeNames> {};
}  // namespace engine

namespace engine::ui {

class InputField : public Component, public PointerClickReceiver {
public:
    /// Hard bound of the text whatever the character limit says.
    static constexpr std::size_t kMaxTextBytes = 1024;

    const std::string& Text() const { return _text; }
    /// Replaces the text (cut to the limits, not filtered) and raises OnValueChanged if it changed.
    void SetText(std::string_view text);
    void SetTextWithoutNotify(std::string_view text);

    InputContentType ContentType() const { return _contentType; }
    /// Applies to keystrokes from now on; the current text stays as it is.
    void SetContentType(InputContentType type) { _contentType = type; }
    int CharacterLimit() const { return _characterLimit; }
    bool Interactable() const { return _interactable; }
    /// The label that shows the text (null for none).
    void SetTextLabel(Label* label);
    void SetInteractable(bool interactable);

    /// Typed UTF-8 text, one keystroke per character; rejected characters are dropped. Nothing
    /// happens while the field is not interactable.
    void TypeText(std::string_view utf8);
    /// Removes the last character, a keystroke when there was one.
    void Backspace();

    void Focus();
    void Unfocus();
    bool IsFocused() const { return Focused() == this; }
    /// The field that has keyboard focus, or null.
    static InputField* Focused();
    /// Called by the pointer router at every press: focus stays only on the pressed field.
    static void ReleaseFocusUnlessOn(const GameObject* pressed);

    void OnPointerClick(const PointerEventData& event) override;

    /// Raised at every keystroke and text change, with the new text.
    Event<const std::string&> OnValueChanged;

    static void DescribeSettings(Schema<InputField>& s) {
        s.Optional("text", &InputField::_text);
        s.Optional("contentType", &InputField::_contentType);
        s.Optional("characterLimit", &InputField::_characterLimit);
        s.Optional("interactable", &InputField::_interactable);
        s.Optional("textLabel", &InputField::_textLabel);
    }

protected:
    void OnCreate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    bool Accepts(char32_t codePoint) const;
    bool HasRoomFor(std::size_t bytes) const;
    void Show();
    void Changed();

    std::string _text;
    InputContentType _contentType = InputContentType::Standard;
    int _characterLimit = 0;
    bool _interactable = true;
    Ref<Label> _textLabel;  ///< shows the text (optional)

    static inline Ref<InputField> _focused;
};

}  // namespace engine::ui
