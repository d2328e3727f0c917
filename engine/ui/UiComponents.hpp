#pragma once

namespace engine {
class ComponentRegistry;
}

namespace engine::ui {
/// "Canvas", "RectTransform", "Image", "Label", "Button", "Toggle", "Slider", "InputField".
void RegisterUiComponents(engine::ComponentRegistry& registry);
}  // namespace engine::ui
