/*
 * Keeps one number inside a range and mirrors it onto the fill and handle through their anchors.
 * Pointer input becomes a fraction of the slider's own rectangle in DragTo, then goes through
 * SetNormalizedValue to SetValue, which notifies listeners only on a change. The setters for the
 * value, direction, fill and handle end in UpdateVisuals, which reads the stored state afresh.
 */
#include "engine/ui/Slider.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/GameObject.hpp"
#include "engine/ui/RectTransform.hpp"

namespace engine::ui {

void Slider::OnCreate() {
    // Settings are bound straight to _value, so a configured number has not yet been limited to
    // the range. No event is raised here.
    _value = Constrained(_value);
    UpdateVisuals();
}

float Slider::Constrained(float value) const {
    // Sorting the bounds lets minValue exceed maxValue; std::clamp requires low <= high. NaN and
    // both infinities become the low bound.
    const float low = std::min(_minValue, _maxValue);
    const float high = std::max(_minValue, _maxValue);
    if (!std::isfinite(value)) value = low;
    value = std::clamp(value, low, high);
    return _wholeNumbers ? std::round(value) : value;
}

void Slider::SetValue(float value) {
    const float constrained = Constrained(value);
    if (constrained == _value) return;
    SetValueWithoutNotify(constrained);
    OnValueChanged.Invoke(_value);
}

void Slider::SetValueWithoutNotify(float value) {
    _value = Constrained(value);
    UpdateVisuals();
}

float Slider::NormalizedValue() const { return InverseLerp(_minValue, _maxValue, _value); }

void Slider::SetNormalizedValue(float fraction) { SetValue(LerpUnclamped(_minValue, _maxValue, Clamp01(fraction))); }

void Slider::SetDirection(SliderDirection direction) {
    _direction = direction;
    UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* fill) {
    _fillRect = fill;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* handle) {
    _handleRect = handle;
    UpdateVisuals();
}

bool Slider::IsVertical() const {
    return _direction == SliderDirection::BottomToTop || _direction == SliderDirection::TopToBottom;
}

bool Slider::IsReversed() const {
    return _direction == SliderDirection::RightToLeft || _direction == SliderDirection::TopToBottom;
}

void Slider::OnPointerDown(const PointerEventData& event) { DragTo(event); }

void Slider::OnDrag(const PointerEventData& event) { DragTo(event); }

void Slider::DragTo(const PointerEventData& event) {
    if (!_interactable) return;
    const auto* rt = GetComponent<RectTransform>();
    if (!rt) return;
    const std::optional<Vec2> local = rt->CanvasToLayout(event.canvasPosition);
    // No layout position exists for this pointer, so the value stays as it was.
    if (!local) return;
    const Rect rect = rt->LayoutRect();
    const int axis = IsVertical() ? 1 : 0;
    const float length = axis ? rect.Size().y : rect.Size().x;
    if (length <= 0.0f) return;
    const float along = axis ? local->y - rect.min.y : local->x - rect.min.x;
    float fraction = Clamp01(along / length);
    // With TopToBottom, a press 50 units above the bottom of a 200-unit rectangle gives 0.25,
    // turned here into 0.75.
    if (IsReversed()) fraction = 1.0f - fraction;
    SetNormalizedValue(fraction);
}

void Slider::UpdateVisuals() {
    const float n = NormalizedValue();
    const bool vertical = IsVertical();
    const bool reversed = IsReversed();
    auto setAxis = [vertical](Vec2 v, float a) { return vertical ? Vec2{v.x, a} : Vec2{a, v.y}; };
    if (RectTransform* fill = _fillRect.Get()) {
        // At n = 0.25 the fill spans anchors 0 to 0.25, or 0.75 to 1 when reversed.
        fill->SetAnchorMin(setAxis(fill->AnchorMin(), reversed ? 1.0f - n : 0.0f));
        fill->SetAnchorMax(setAxis(fill->AnchorMax(), reversed ? 1.0f : n));
    }
    if (RectTransform* handle = _handleRect.Get()) {
        const float at = reversed ? 1.0f - n : n;
        handle->SetAnchorMin(setAxis(handle->AnchorMin(), at));
        handle->SetAnchorMax(setAxis(handle->AnchorMax(), at));
    }
}

}  // namespace engine::ui
