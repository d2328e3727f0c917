// The depth gauge of a run: a bar, a marker and a number for the current depth, and a marker for the
// best depth of earlier runs that fades out as the root closes in on it.
#pragma once

#include <vector>

#include "engine/Component.hpp"
#include "engine/Settings.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Label.hpp"
#include "utils/SliderUI.hpp"

namespace rw {

class RootDepthProgressUI : public engine::Component {
public:
    /// Fraction of the ground's full depth reached now; the bar's "_Value".
    void SetProgress(float value);
    void SetBestProgress(float value);
    void SetDepth(int depth);
    void SetBestDepthActive(bool active);

    static void DescribeSettings(engine::Schema<RootDepthProgressUI>& s);

private:
    void UpdateBestDepthUI();

    engine::Ref<engine::ui::Image> _progressUI;
    engine::Ref<SliderUI> _depthSliderUI;
    engine::Ref<engine::ui::Label> _depthTextUI;
    engine::Ref<SliderUI> _bestDepthSliderUI;
    std::vector<engine::Ref<engine::ui::Image>> _bestDepthUI;
    float _minProgressesDifference = 0;  // fraction of the bar below which the record marker fades
    float _progress = 0;
    float _bestProgress = 0;
};

}  // namespace rw
