#include "game/screens/DepthProgressUI.hpp"

#include <charconv>
#include <string>

#include <algorithm>

#include "engine/content/Localization.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/ui/RectTransform.hpp"

namespace rw {

void DepthProgressUI::DescribeSettings(engine::Schema<DepthProgressUI>& s) {
    s.Field("_progressBarUI", &DepthProgressUI::_progressBarUI);
    s.Field("_newRecordSliderUI", &DepthProgressUI::_newRecordSliderUI);
    s.Field("_newRecordTextUI", &DepthProgressUI::_newRecordTextUI);
    s.Field("_depthSliderUI", &DepthProgressUI::_depthSliderUI);
    s.Field("_depthTextUI", &DepthProgressUI::_depthTextUI);
    s.Field("_depthRecordSliderUI", &DepthProgressUI::_depthRecordSliderUI);
}

// A marker near an end of the bar would carry its text past the block's side (and the panel's):
// the text slides along the marker just far enough to stay inside, measured unscaled. A text on a
// plate of its own (a child of the marker holding the label) slides with its plate.
void DepthProgressUI::KeepTextInside(SliderUI& marker) const {
    const auto* block = GetComponent<engine::ui::RectTransform>();
    auto* text = marker.object().GetComponentInChildren<engine::ui::Label>(true);
    if (!block || !text) return;
    engine::Transform* holder = &text->transform();
    while (holder->Parent() && holder->Parent() != &marker.transform()) holder = holder->Parent();
    auto* box = holder->object().GetComponent<engine::ui::RectTransform>();
    const auto* markerRect = marker.GetComponent<engine::ui::RectTransform>();
    if (!box || !markerRect) return;
    const bool plated = &holder->object() != &text->object();
    const float width =
        plated ? box->LayoutRect().Size().x : std::min(text->PreferredWidth(), box->LayoutRect().Size().x);
    const float centre = markerRect->LayoutRect().Center().x;
    const engine::ui::Rect inside = block->LayoutRect();
    float shift = 0;
    if (width < inside.Size().x)
        shift = std::clamp(0.0f, inside.min.x + width / 2 - centre, inside.max.x - width / 2 - centre);
    const engine::Vec2 at = box->AnchoredPosition();
    if (at.x != shift) box->SetAnchoredPosition({shift, at.y});
}

void DepthProgressUI::SetIsNewRecord(bool newRecord) {
    _newRecordSliderUI->object().SetActive(newRecord);
    _depthSliderUI->object().SetActive(!newRecord);
    _depthRecordSliderUI->object().SetActive(!newRecord);
}

void DepthProgressUI::SetProgress(float progress) {
    _progressBarUI->SetValue(progress);
    _depthSliderUI->SetValue(progress);
    _newRecordSliderUI->SetValue(progress);
    KeepTextInside(*_depthSliderUI);
    KeepTextInside(*_newRecordSliderUI);
}

void DepthProgressUI::SetDepth(int depth) {
    if (depth == _shownDepth) return;
    _shownDepth = depth;
    // The depth counts up every frame of the summary's show: the texts reuse their room.
    char number[16];
    const auto end = std::to_chars(number, number + sizeof number, depth).ptr;
    const std::string_view digits(number, static_cast<std::size_t>(end - number));
    engine::Localization::FormatInto(_text, "summary.depth", digits);
    _depthTextUI->SetText(_text);
    engine::Localization::FormatInto(_text, "summary.newRecord", digits);
    _newRecordTextUI->SetText(_text);
    KeepTextInside(*_depthSliderUI);
    KeepTextInside(*_newRecordSliderUI);
}

void DepthProgressUI::SetRecordProgress(float progress) {
    _depthRecordSliderUI->SetValue(progress);
    KeepTextInside(*_depthRecordSliderUI);
}

}  // namespace rw
