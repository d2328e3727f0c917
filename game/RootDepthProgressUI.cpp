/*
 * Shows a run's current and best depth as fractions of one bar, plus the depth as localised text.
 * Both fractions are kept, because the opacity of the best-depth images depends on the gap between
 * them, so a change to either recomputes it.
 */
#include "game/RootDepthProgressUI.hpp"

#include <string>

#include "engine/Localization.hpp"
#include "engine/GameObject.hpp"
#include "utils/PelnorExtensions.hpp"

namespace rw {

void RootDepthProgressUI::DescribeSettings(engine::Schema<RootDepthProgressUI>& s) {
    s.Field("_progressUI", &RootDepthProgressUI::_progressUI);
    s.Field("_depthSliderUI", &RootDepthProgressUI::_depthSliderUI);
    s.Field("_depthTextUI", &RootDepthProgressUI::_depthTextUI);
    s.Field("_bestDepthSliderUI", &RootDepthProgressUI::_bestDepthSliderUI);
    s.Field("_bestDepthUI", &RootDepthProgressUI::_bestDepthUI);
    s.Field("_minProgressesDifference", &RootDepthProgressUI::_minProgressesDifference);
}

void RootDepthProgressUI::SetProgress(float value) {
    _progress = value;
    _progressUI->SetFloat("_Value", value);
    _depthSliderUI->SetValue(value);
    UpdateBestDepthUI();
}

void RootDepthProgressUI::SetBestProgress(float value) {
    _bestProgress = value;
    _bestDepthSliderUI->SetValue(value);
    UpdateBestDepthUI();
}

void RootDepthProgressUI::SetDepth(int depth) {
    _depthTextUI->SetText(engine::Localization::Format("depth.meters", std::to_string(depth)));
}

void RootDepthProgressUI::SetBestDepthActive(bool active) {
    PelnorExtensions::SetActive(_bestDepthUI, active);
}

// With a fade span of 0.2 and a best of 0.6, progress 0.3 gives full opacity, 0.5 gives 0.5, and
// 0.6 or deeper gives 0. The colour is set whole, so a tint on these images is replaced by white.
void RootDepthProgressUI::UpdateBestDepthUI() {
    const float alpha = engine::Clamp01((_bestProgress - _progress) / _minProgressesDifference);
    for (auto& image : _bestDepthUI)
        if (image) image->SetColor({1, 1, 1, alpha});
}

}  // namespace rw
