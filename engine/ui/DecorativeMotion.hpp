// Marks a UI element whose motion is decoration (a hint's finger walking to and fro): while nothing
// else on screen changes, the window redraws for it only at the content's decorative frame rate
// (window.json "decorativeFrameRate"). The element and everything under it count.
#pragma once

#include "engine/core/Component.hpp"

namespace engine::ui {

class DecorativeMotion : public Component {};

}  // namespace engine::ui
