// Implemented by components that follow a press from its start: pressed visuals (buttons) and
// dragging (sliders). The pointer router calls every enabled receiver on the pressed element's
// object: OnPointerDown once, OnDrag at every move while the pointer stays down (wherever it is),
// and OnPointerUp once when it is released or the press is cancelled.
#pragma once

#include "engine/ui/PointerEventData.hpp"

namespace engine::ui {

class PointerPressReceiver {
public:
    virtual void OnPointerDown(const PointerEventData& event) = 0;
    virtual void OnDrag(const PointerEventData& event) { (void)event; }
    virtual void OnPointerUp(const PointerEventData& event) = 0;

protected:
    ~PointerPressReceiver() = default;
};

}  // namespace engine::ui
