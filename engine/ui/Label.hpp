// A rich-text label: colour and sprite tags (RichText), laid out in its RectTransform (TextLayout)
// with a font size, alignment and optional wrapping. It measures through the process-wide font
// metrics, which the window replaces with real glyph metrics (FixedFontMetrics until then).
//
// A label with a "textKey" shows that string of the locale table (Localization) in the language in
// use, and follows every switch of language; SetText from code replaces it with a literal text.
//
// Parsing and layout happen lazily, when the quads or sizes are asked for, and reuse their buffers:
// a counter that rewrites its text every frame allocates nothing once they have grown. Setting the
// text it already shows does nothing at all.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/NamedEnumCodec.hpp"
#include "engine/core/Settings.hpp"
#include "engine/ui/FontMetrics.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/RichText.hpp"
#include "engine/ui/TextLayout.hpp"

namespace engine::ui {

inline constexpr NamedEnumValue<HorizontalAlignment> kHorizontalAlignmentNames[] = {
    {"Left", HorizontalAlignment::Left},
    {"Center", HorizontalAlignment::Center},
    {"Right", HorizontalAlignment::Right}};
inline constexpr NamedEnumValue<VerticalAlignment> kVerticalAlignmentNames[] = {
    {"Top", VerticalAlignment::Top}, {"Middle", VerticalAlignment::Middle}, {"Bottom", VerticalAlignment::Bottom}};

}  // namespace engine::ui

namespace engine {
template <>
struct FieldCodec<ui::HorizontalAlignment>
    : ui::NamedEnumCodec<ui::HorizontalAlignment, ui::kHorizontalAlignmentNames> {};
template <>
struct FieldCodec<ui::VerticalAlignment> : ui::NamedEnumCodec<ui::VerticalAlignment, ui::kVerticalAlignmentNames> {};
}  // namespace engine

namespace engine::ui {

class Label : public Graphic {
public:
    /// Characters a label has room for from its creation (more when its text is longer).
    static constexpr std::size_t kReservedCodePoints = 32;

    Label();
    Label(const Label&) = delete;
    Label& operator=(const Label&) = delete;

    const std::string& Text() const { return _text; }
    /// Replaces the text (and forgets a text key); the same text again changes nothing.
    void SetText(std::string_view text);
    /// The locale table's key the label shows, empty for a literal text.
    const std::string& TextKey() const { return _textKey; }
    /// Shows the string `key` of the locale table, now and after every switch of language.
    void SetTextKey(std::string_view key);
    /// Canvas units per em.
    float FontSize() const { return _fontSize; }
    void SetFontSize(float size);
    HorizontalAlignment HorizontalAlign() const { return _horizontal; }
    void SetHorizontalAlign(HorizontalAlignment alignment);
    VerticalAlignment VerticalAlign() const { return _vertical; }
    void SetVerticalAlign(VerticalAlignment alignment);
    bool Wrap() const { return _wrap; }
    void SetWrap(bool wrap);
    /// Content sprite paths by the index of a "<sprite index=N>" tag (index 0: the coin icon).
    const std::vector<std::string>& Sprites() const { return _sprites; }

    /// The glyphs laid out in the label's layout rectangle (canvas units, before rotation and
    /// scale), laid out again only when something changed.
    const std::vector<GlyphQuad>& Quads() const;
    /// The same inside a given layout rectangle (for renderers that walk the tree top-down).
    const std::vector<GlyphQuad>& QuadsIn(const Rect& rect) const;
    /// Width the text needs unwrapped and height of its lines as laid out, canvas units.
    float PreferredWidth() const;
    float PreferredHeight() const;
    int LineCount() const;
    /// Grows whenever the text, its colour, size or alignment changes (renderers re-upload then).
    std::uint64_t Revision() const { return _revision; }

    /// The metrics every label measures with; null restores the built-in fixed metrics. The
    /// window keeps the object alive while labels use it.
    static void SetFontMetrics(const FontMetrics* metrics);
    static const FontMetrics& Metrics();

    static void DescribeSettings(Schema<Label>& s) {
        DescribeGraphicSettings(s);
        s.Optional("text", &Label::_text);
        s.Optional("textKey", &Label::_textKey);
        s.Optional("fontSize", &Label::_fontSize);
        s.Optional("horizontalAlignment", &Label::_horizontal);
        s.Optional("verticalAlignment", &Label::_vertical);
        s.Optional("wrap", &Label::_wrap);
        s.Optional("sprites", &Label::_sprites);
    }

protected:
    void OnCreate() override;
    void OnColorChanged() override;
    // drawn by the UI pass while enabled
    void OnEnable() override;
    void OnDisable() override;

private:
    void Changed();
    void OnLanguageChanged();
    void EnsureLayout(const Rect& rect) const;

    std::string _text;
    std::string _textKey;
    Subscription _languageChanged;  // while it shows a text of the locale table
    float _fontSize = 48.0f;
    HorizontalAlignment _horizontal = HorizontalAlignment::Center;
    VerticalAlignment _vertical = VerticalAlignment::Middle;
    bool _wrap = false;
    std::vector<std::string> _sprites;
    std::uint64_t _revision = 1;

    // Caches, rebuilt when _revision, the rectangle or the metrics differ from what they were built for.
    mutable RichText _richText;
    mutable TextLayout _layout;
    mutable std::uint64_t _parsedRevision = 0;
    mutable std::uint64_t _laidOutRevision = 0;
    mutable Rect _laidOutRect;
    mutable const FontMetrics* _laidOutMetrics = nullptr;

    static inline const FontMetrics* _metrics = nullptr;
};

}  // namespace engine::ui
