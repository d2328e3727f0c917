#pragma once

namespace engine {
class ComponentRegistry;
}

namespace rw {
/// "SliderUI", "ProgressBarUI", "SwitchToggleUI", "TabButtonUI", "TabsUI".
void RegisterWidgetComponents(engine::ComponentRegistry& registry);
}  // namespace rw
