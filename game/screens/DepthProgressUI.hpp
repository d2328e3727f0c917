// The depth block of the game-over summary: a bar with the depth reached, and either a "new record"
// marker or the depth and previous-best markers.
#pragma once

#include <climits>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Settings.hpp"
#include "engine/ui/Label.hpp"
#include "utils/ProgressBarUI.hpp"
#include "utils/SliderUI.hpp"

namespace rw {

class DepthProgressUI : public engine::Component {
public:
    DepthProgressUI() { _text.reserve(kTextRoom); }

    /// Shows the new-record marker when `newRecord`, else the depth and previous-best markers.
    void SetIsNewRecord(bool newRecord);
    /// Fraction 0..1 of the level's finish depth reached: the bar, the depth and new-record markers.
    void SetProgress(float progress);
    /// The depth in metres on the depth marker and on the new-record marker.
    void SetDepth(int depth);
    /// Fraction 0..1 of the finish depth of the previous best.
    void SetRecordProgress(float progress);

    static void DescribeSettings(engine::Schema<DepthProgressUI>& s);

private:
    void KeepTextInside(SliderUI& marker) const;

    engine::Ref<ProgressBarUI> _progressBarUI;
    engine::Ref<SliderUI> _newRecordSliderUI;
    engine::Ref<engine::ui::Label> _newRecordTextUI;
    engine::Ref<SliderUI> _depthSliderUI;
    engine::Ref<engine::ui::Label> _depthTextUI;
    engine::Ref<SliderUI> _depthRecordSliderUI;
    int _shownDepth = INT_MIN;                    // the texts are rebuilt only when the number changes
    static constexpr std::size_t kTextRoom = 64;  // bytes: both texts fit, in either language
    std::string _text;                            // room reused for them
};

}  // namespace rw
