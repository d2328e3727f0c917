// A value between a minimum and a maximum, set by code or by dragging along the slider's own
// rectangle. The optional fill stretches from the start edge to the value and the optional handle
// sits at the value; both are placed by their anchors along the slider's axis (the other axis is
// left as authored).
#pragma once

#include <cstdint>

#include "engine/content/NamedEnumCodec.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Settings.hpp"
#include "engine/ui/PointerPressReceiver.hpp"
#include "engine/ui/RectTransform.hpp"

namespace engine::ui {

enum class SliderDirection : std::uint8_t { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

inline constexpr NamedEnumValue<SliderDirection> kSliderDirectionNames[] = {
    {"LeftToRight", SliderDirection::LeftToRight},
    {"RightToLeft", SliderDirection::RightToLeft},
    {"BottomToTop", SliderDirection::BottomToTop},
    {"TopToBottom", SliderDirection::TopToBottom}};

}  // namespace engine::ui

namespace engine {
template <>
struct FieldCodec<ui::SliderDirection> : ui::NamedEnumCodec<ui::SliderDirection, ui::kSliderDirectionNames> {};
}  // namespace engine

namespace engine::ui {

class Slider : public Component, public PointerPressReceiver {
public:
    float Value() const { return _value; }
    /// Clamps into [MinValue, MaxValue] (rounds when WholeNumbers) and raises OnValueChanged when
    /// the value really changes.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    /// The value as a fraction 0..1 of the range (0 for an empty range).
    float NormalizedValue() const;
    void SetNormalizedValue(float fraction);
    float MinValue() const { return _minValue; }
    float MaxValue() const { return _maxValue; }
    bool WholeNumbers() const { return _wholeNumbers; }
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable) { _interactable = interactable; }
    SliderDirection Direction() const { return _direction; }
    void SetDirection(SliderDirection direction);
    /// The optional fill and handle (null for none).
    void SetFillRect(RectTransform* fill);
    void SetHandleRect(RectTransform* handle);

    /// Raised with the new value.
    Event<float> OnValueChanged;

    void OnPointerDown(const PointerEventData& event) override;
    void OnDrag(const PointerEventData& event) override;
    void OnPointerUp(const PointerEventData& event) override { (void)event; }

    static void DescribeSettings(Schema<Slider>& s) {
        s.Optional("minValue", &Slider::_minValue);
        s.Optional("maxValue", &Slider::_maxValue);
        s.Optional("value", &Slider::_value);
        s.Optional("wholeNumbers", &Slider::_wholeNumbers);
        s.Optional("direction", &Slider::_direction);
        s.Optional("interactable", &Slider::_interactable);
        s.Optional("fillRect", &Slider::_fillRect);
        s.Optional("handleRect", &Slider::_handleRect);
    }

protected:
    void OnCreate() override;

private:
    float Constrained(float value) const;
    void DragTo(const PointerEventData& event);
    void UpdateVisuals();
    bool IsVertical() const;
    bool IsReversed() const;

    float _minValue = 0.0f;
    float _maxValue = 1.0f;
    float _value = 0.0f;
    bool _wholeNumbers = false;
    SliderDirection _direction = SliderDirection::LeftToRight;
    bool _interactable = true;
    Ref<RectTransform> _fillRect;
    Ref<RectTransform> _handleRect;
};

}  // namespace engine::ui
