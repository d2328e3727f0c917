// Implemented by components that react to a click: the pointer went down and came up again on the
// same element. The pointer router calls every enabled receiver on the clicked element's object.
#pragma once

#include "engine/ui/PointerEventData.hpp"

namespace engine::ui {

class PointerClickReceiver {
public:
    virtual void OnPointerClick(const PointerEventData& event) = 0;

protected:
    ~PointerClickReceiver() = default;
};

}  // namespace engine::ui
