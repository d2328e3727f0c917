/*
 * Pins a marker to one point of an axis by giving both its anchors the same coordinate there. The
 * anchors are read first and written back whole, which preserves the other axis.
 */
#include "utils/SliderUI.hpp"

namespace rw {

void SliderUI::SetValue(float value) {
    engine::ui::RectTransform* marker = _rectTransform.Get();
    if (!marker) return;  // the marker was destroyed with its screen
    // Mirroring comes before the axis is chosen, so it serves both orientations: 0.25 becomes
    // 0.75.
    if (_directionReflected) value = 1.0f - value;
    engine::Vec2 min = marker->AnchorMin();
    engine::Vec2 max = marker->AnchorMax();
    if (_orientation == SliderOrientation::Horizontal) {
        min.x = value;
        max.x = value;
    } else {
        min.y = value;
        max.y = value;
    }
    marker->SetAnchorMin(min);
    marker->SetAnchorMax(max);
}

}  // namespace rw
