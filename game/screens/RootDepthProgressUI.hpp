// The depth gauge of a run: a bar, a marker and a number for the current depth, and a marker for the
// best depth of earlier runs that fades out as the root closes in on it. The whole gauge turns
// see-through while the root's tip is drawn behind it, so a root steered along the left wall stays
// in sight.
#pragma once

#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Settings.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Label.hpp"
#include "utils/SliderUI.hpp"

namespace rw {

class RootDepthProgressUI : public engine::Component {
public:
    RootDepthProgressUI() { _graphics.reserve(kGraphicsRoom); }

    /// Fraction of the ground's full depth reached now; the bar's "_Value".
    void SetProgress(float value);
    void SetBestProgress(float value);
    void SetDepth(int depth);
    void SetBestDepthActive(bool active);
    /// Whether `worldPoint` is drawn behind the gauge (its texts and markers included) by the main camera.
    bool Covers(engine::Vec3 worldPoint) const;
    /// Called every frame of the run: fades the gauge towards `_tipBehindAlpha` while `behind`, back
    /// to opaque otherwise, each way in `_tipBehindFadeSeconds` of game time.
    void SetTipBehind(bool behind);

    static void DescribeSettings(engine::Schema<RootDepthProgressUI>& s);

private:
    void UpdateBestDepthUI();

    engine::Ref<engine::ui::Image> _progressUI;
    engine::Ref<SliderUI> _depthSliderUI;
    engine::Ref<engine::ui::Label> _depthTextUI;
    engine::Ref<SliderUI> _bestDepthSliderUI;
    std::vector<engine::Ref<engine::ui::Image>> _bestDepthUI;
    float _minProgressesDifference = 0;               // fraction of the bar below which the record marker fades
    float _tipBehindAlpha = 1;                        // the gauge's alpha while the tip is behind it
    float _tipBehindFadeSeconds = 0;                  // game seconds of the fade either way
    float _seeThrough = 0;                            // 0 opaque .. 1 fully faded to _tipBehindAlpha
    static constexpr std::size_t kGraphicsRoom = 32;  // more than the gauge has, so a run allocates nothing
    std::vector<engine::ui::Graphic*> _graphics;      // room reused each frame to walk the gauge's graphics
    float _progress = 0;
    float _bestProgress = 0;
};

}  // namespace rw
