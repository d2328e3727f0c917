// Places a marker (or a switch knob) at a fraction along its parent by setting the marker's anchors
// on one axis, so it scales with the parent. Values outside 0..1 place it outside the parent.
#pragma once

#include "engine/content/NamedEnumCodec.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Settings.hpp"
#include "engine/ui/RectTransform.hpp"

namespace rw {

enum class SliderOrientation { Horizontal = 0, Vertical = 1 };

/// Content writes the axis by name: "_orientation": "Vertical".
inline constexpr engine::ui::NamedEnumValue<SliderOrientation> kSliderOrientationNames[] = {
    {"Horizontal", SliderOrientation::Horizontal},
    {"Vertical", SliderOrientation::Vertical},
};

}  // namespace rw

template <>
struct engine::FieldCodec<rw::SliderOrientation>
    : engine::ui::NamedEnumCodec<rw::SliderOrientation, rw::kSliderOrientationNames> {};

namespace rw {

class SliderUI : public engine::Component {
public:
    /// Both anchors of the marker go to `value` on the axis (1 − value when reflected); the other
    /// axis keeps its anchors. Not clamped.
    void SetValue(float value);

    static void DescribeSettings(engine::Schema<SliderUI>& s) {
        s.Field("_rectTransform", &SliderUI::_rectTransform);
        s.Optional("_orientation", &SliderUI::_orientation);
        s.Optional("_directionReflected", &SliderUI::_directionReflected);
    }

private:
    engine::Ref<engine::ui::RectTransform> _rectTransform;  ///< the element that is moved
    SliderOrientation _orientation = SliderOrientation::Horizontal;
    bool _directionReflected = false;  ///< mirrors the value (1 − value)
};

}  // namespace rw
