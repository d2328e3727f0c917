/*
 * Holds a label's text and style and turns them into glyph quads on demand. A setter that alters
 * what is shown raises _revision through Changed, and EnsureLayout compares it with the revisions
 * last parsed and laid out to decide what to redo. There is one layout buffer per label, so asking
 * for quads in another rectangle replaces the contents behind the reference returned before.
 */
#include "engine/ui/Label.hpp"

#include <algorithm>

#include "engine/content/Localization.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/render/DrawLists.hpp"
#include "engine/ui/RectTransform.hpp"

namespace engine::ui {

namespace {
const FixedFontMetrics kFixedMetrics;
}

Label::Label() { _raycastTarget = false; }  // text on a button must not swallow the button's presses

void Label::OnCreate() {
    // Texts that change while the label is shown (counters, the summary's lines) or first show once
    // it scales in are laid out in a frame of the game's usual work: room for them is made now.
    const std::size_t room = std::max(kReservedCodePoints, _text.size());
    _text.reserve(room * 3);  // bytes: three per Chinese character
    _richText.Reserve(room);
    _layout.Reserve(room);
    // A key from the settings overrides the text set beside it. The copy keeps the argument from
    // being a view into the string that SetTextKey assigns to.
    if (!_textKey.empty()) SetTextKey(std::string(_textKey));
}

void Label::SetTextKey(std::string_view key) {
    _textKey.assign(key);
    // Subscribes once and keeps the subscription for later keys. It also outlives SetText, after
    // which OnLanguageChanged returns at the empty key.
    if (!_languageChanged) _languageChanged = Localization::Changed().Add<&Label::OnLanguageChanged>(this);
    OnLanguageChanged();
}

void Label::OnLanguageChanged() {
    if (_textKey.empty()) return;
    const std::string_view text = Localization::Text(_textKey);
    if (text == _text) return;
    _text.assign(text);
    Changed();
}

void Label::SetText(std::string_view text) {
    // Cleared even when the text is the same, or the next switch of language would replace the
    // literal text.
    _textKey.clear();
    if (text == _text) return;
    _text.assign(text);
    Changed();
}

void Label::SetFontSize(float size) {
    if (size == _fontSize) return;
    _fontSize = size;
    Changed();
}

void Label::SetHorizontalAlign(HorizontalAlignment alignment) {
    if (alignment == _horizontal) return;
    _horizontal = alignment;
    Changed();
}

void Label::SetVerticalAlign(VerticalAlignment alignment) {
    if (alignment == _vertical) return;
    _vertical = alignment;
    Changed();
}

void Label::SetWrap(bool wrap) {
    if (wrap == _wrap) return;
    _wrap = wrap;
    Changed();
}

// The colour is an input of the parse, so a new one needs a new revision.
void Label::OnColorChanged() { Changed(); }

void Label::Changed() { ++_revision; }

void Label::SetFontMetrics(const FontMetrics* metrics) { _metrics = metrics; }

const FontMetrics& Label::Metrics() { return _metrics ? *_metrics : kFixedMetrics; }

void Label::EnsureLayout(const Rect& rect) const {
    // A new rectangle or new metrics alone repeat the layout but not the parse. The cached
    // revisions start at 0 and _revision at 1, so the first call does both.
    if (_parsedRevision != _revision) {
        _richText.Parse(_text, _color);
        _parsedRevision = _revision;
    }
    const FontMetrics& metrics = Metrics();
    // Metrics are compared by address, so different values from the same object do not trigger a
    // new layout.
    if (_laidOutRevision == _revision && _laidOutRect == rect && _laidOutMetrics == &metrics) return;
    TextLayoutSettings settings;
    settings.fontSize = _fontSize;
    settings.horizontal = _horizontal;
    settings.vertical = _vertical;
    settings.wrap = _wrap;
    _layout.Layout(_richText, settings, rect, metrics);
    _laidOutRevision = _revision;
    _laidOutRect = rect;
    _laidOutMetrics = &metrics;
}

const std::vector<GlyphQuad>& Label::QuadsIn(const Rect& rect) const {
    EnsureLayout(rect);
    return _layout.Quads();
}

const std::vector<GlyphQuad>& Label::Quads() const {
    const auto* rt = GetComponent<RectTransform>();
    return QuadsIn(rt ? rt->LayoutRect() : Rect{});
}

float Label::PreferredWidth() const {
    // Called to bring _layout up to date for the label's own rectangle; the quads themselves are
    // not needed.
    Quads();
    return _layout.PreferredWidth();
}

float Label::PreferredHeight() const {
    Quads();
    return _layout.PreferredHeight();
}

int Label::LineCount() const {
    Quads();
    return _layout.LineCount();
}

void Label::OnEnable() {
    DrawLists::Of(scene()).AddGraphic(&object(), this, SceneOrder(), DrawLists::UiNode::Kind::Label);
}

void Label::OnDisable() { DrawLists::Of(scene()).RemoveGraphic(&object(), this); }

}  // namespace engine::ui
