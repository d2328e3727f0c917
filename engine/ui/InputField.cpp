/*
 * Edits one UTF-8 string at its end and passes it on to a label and to listeners. Keystrokes must
 * pass Accepts and HasRoomFor, while whole texts are just cut by Bounded. Changed updates the
 * label before it raises the event, so a listener finds the label already current. Focus is one
 * static reference shared by the fields, read through Focused(), which gives null while the field
 * it names is inactive or disabled.
 */
#include "engine/ui/InputField.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/Utf8.hpp"

namespace engine::ui {

namespace {

bool IsDigit(char32_t c) { return c >= U'0' && c <= U'9'; }

std::size_t CodePointCount(std::string_view text) {
    std::size_t count = 0;
    // The loop ends because DecodeUtf8 moves offset past the code point it reads.
    for (std::size_t offset = 0; offset < text.size(); ++count) DecodeUtf8(text, offset);
    return count;
}

/// The longest prefix of `text` that ends on a whole code point and fits both limits.
std::string_view Bounded(std::string_view text, int characterLimit) {
    std::size_t end = 0;
    std::size_t count = 0;
    for (std::size_t offset = 0; offset < text.size();) {
        DecodeUtf8(text, offset);
        // The end moves only after both checks, so a character crossing the byte bound is left out
        // whole: with 1023 bytes kept, a three-byte character takes offset to 1026 and the end
        // stays at 1023.
        if (offset > InputField::kMaxTextBytes) break;
        if (characterLimit > 0 && count >= static_cast<std::size_t>(characterLimit)) break;
        end = offset;
        ++count;
    }
    return text.substr(0, end);
}

}  // namespace

void InputField::OnCreate() { Show(); }

void InputField::OnDisable() {
    if (IsFocused()) Unfocus();
}

void InputField::OnDestroy() {
    if (IsFocused()) Unfocus();
}

void InputField::SetText(std::string_view text) {
    const std::string_view bounded = Bounded(text, _characterLimit);
    // Compared after cutting, so an overlong text that cuts down to the current one raises no
    // event.
    if (bounded == _text) return;
    _text.assign(bounded);
    Changed();
}

void InputField::SetTextWithoutNotify(std::string_view text) {
    _text.assign(Bounded(text, _characterLimit));
    Show();
}

void InputField::SetTextLabel(Label* label) {
    _textLabel = label;
    Show();
}

void InputField::SetInteractable(bool interactable) {
    _interactable = interactable;
    if (!interactable && IsFocused()) Unfocus();
}

bool InputField::Accepts(char32_t c) const {
    switch (_contentType) {
        // Typing appends, so an empty text is what makes '-' a leading sign. Listeners can
        // therefore receive "-" alone.
        case InputContentType::Integer: return IsDigit(c) || (c == U'-' && _text.empty());
        case InputContentType::Decimal:
            return IsDigit(c) || (c == U'-' && _text.empty()) || (c == U'.' && _text.find('.') == std::string::npos);
        case InputContentType::Standard: break;
    }
    return c >= 0x20 && c != 0x7F && c != kReplacementCharacter;
}

bool InputField::HasRoomFor(std::size_t bytes) const {
    if (_text.size() + bytes > kMaxTextBytes) return false;
    // Asks for room for one more character: with a limit of 5, a text of 4 passes and a text of 5
    // does not.
    return _characterLimit <= 0 || CodePointCount(_text) < static_cast<std::size_t>(_characterLimit);
}

void InputField::TypeText(std::string_view utf8) {
    if (!_interactable) return;
    for (std::size_t offset = 0; offset < utf8.size();) {
        const std::size_t start = offset;
        const char32_t c = DecodeUtf8(utf8, offset);
        // The offset has already moved on, so only the refused character is lost: typing "1a2"
        // into an empty Integer field gives "12" and two events.
        if (!Accepts(c) || !HasRoomFor(offset - start)) continue;
        _text.append(utf8.substr(start, offset - start));
        Changed();
    }
}

void InputField::Backspace() {
    if (!_interactable || _text.empty()) return;
    // Step back over UTF-8 continuation bytes (10xxxxxx) to the start of the last code point.
    std::size_t end = _text.size() - 1;
    while (end > 0 && (static_cast<unsigned char>(_text[end]) & 0xC0) == 0x80) --end;
    // For a last character of three bytes, end has moved back two bytes and all three are dropped.
    _text.resize(end);
    Changed();
}

void InputField::Focus() {
    // Overwriting the shared reference also takes focus from the previous field, which is not
    // told.
    if (_interactable && IsActiveAndEnabled()) _focused = this;
}

void InputField::Unfocus() {
    if (IsFocused()) _focused = nullptr;
}

InputField* InputField::Focused() {
    InputField* field = _focused.Get();
    return field && field->IsActiveAndEnabled() ? field : nullptr;
}

void InputField::ReleaseFocusUnlessOn(const GameObject* pressed) {
    InputField* field = Focused();
    // A null pressed matches no object, so it releases the focus too.
    if (field && &field->object() != pressed) field->Unfocus();
}

void InputField::OnPointerClick(const PointerEventData& event) {
    (void)event;
    Focus();
}

void InputField::Show() {
    if (Label* label = _textLabel.Get()) label->SetText(_text);
}

void InputField::Changed() {
    Show();
    OnValueChanged.Invoke(_text);
}

}  // namespace engine::ui
