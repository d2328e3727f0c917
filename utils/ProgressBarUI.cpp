/*
 * Writes the value straight into the fill's anchors and skips the write when the fill reference
 * yields null.
 */
#include "utils/ProgressBarUI.hpp"

namespace rw {

void ProgressBarUI::SetValue(float value) {
    if (engine::ui::RectTransform* fill = _fill.Get()) fill->SetAnchorMax({value, 1.0f});
}

}  // namespace rw
