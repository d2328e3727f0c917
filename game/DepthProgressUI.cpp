#include "game/DepthProgressUI.hpp"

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
    if (depth == _shownDepth) return;
    _shownDepth = depth;
    const std::string number = std::to_string(depth);
    _depthTextUI->SetText(engine::Localization::Format("summary.depth", number));
    _newRecordTextUI->SetText(engine::Localization::Format("summary.newRecord", number));
}

void DepthProgressUI::SetRecordProgress(float progress) { _depthRecordSliderUI->SetValue(progress); }

}  // namespace rw
