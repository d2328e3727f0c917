/*
 * Passes the summary's fractions and depth number on to the bar, sliders and labels that content
 * wires in. The progress and depth setters feed the new-record markers and the ordinary ones
 * alike, and SetIsNewRecord only picks which of them are active.
 */
#include "game/DepthProgressUI.hpp"

#include <charconv>
#include <string>

#include "engine/Localization.hpp"
#include "engine/GameObject.hpp"

namespace rw {

void DepthProgressUI::DescribeSettings(engine::Schema<DepthProgressUI>& s) {
    s.Field("_progressBarUI", &DepthProgressUI::_progressBarUI);
    s.Field("_newRecordSliderUI", &DepthProgressUI::_newRecordSliderUI);
    s.Field("_newRecordTextUI", &DepthProgressUI::_newRecordTextUI);
    s.Field("_depthSliderUI", &DepthProgressUI::_depthSliderUI);
    s.Field("_depthTextUI", &DepthProgressUI::_depthTextUI);
    s.Field("_depthRecordSliderUI", &DepthProgressUI::_depthRecordSliderUI);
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
}

void DepthProgressUI::SetDepth(int depth) {
    // _shownDepth starts at INT_MIN, so the first real depth, 0 included, gets through and fills
    // both texts.
    if (depth == _shownDepth) return;
    _shownDepth = depth;
    // The depth counts up every frame of the summary's show: the texts reuse their room.
    char number[16];
    // to_chars writes no terminating zero, so the length comes from the returned end: depth 120
    // gives 3. The longest 32-bit int, -2147483648, takes 11 of the 16 bytes.
    const auto end = std::to_chars(number, number + sizeof number, depth).ptr;
    const std::string_view digits(number, static_cast<std::size_t>(end - number));
    // Both labels share _text, so each SetText must come before the next FormatInto overwrites it.
    engine::Localization::FormatInto(_text, "summary.depth", digits);
    _depthTextUI->SetText(_text);
    engine::Localization::FormatInto(_text, "summary.newRecord", digits);
    _newRecordTextUI->SetText(_text);
}

void DepthProgressUI::SetRecordProgress(float progress) { _depthRecordSliderUI->SetValue(progress); }

}  // namespace rw
