/*
 * Binds the widget component classes to the type names content uses. The strings are independent
 * of the C++ names, so renaming a class should leave its string unchanged.
 */
#include "utils/WidgetComponents.hpp"

#include "engine/core/ComponentRegistry.hpp"
#include "utils/ProgressBarUI.hpp"
#include "utils/SliderUI.hpp"
#include "utils/SwitchToggleUI.hpp"
#include "utils/TabButtonUI.hpp"
#include "utils/TabsUI.hpp"

namespace rw {

void RegisterWidgetComponents(engine::ComponentRegistry& registry) {
    registry.Register<SliderUI>("SliderUI");
    registry.Register<ProgressBarUI>("ProgressBarUI");
    registry.Register<SwitchToggleUI>("SwitchToggleUI");
    registry.Register<TabButtonUI>("TabButtonUI");
    registry.Register<TabsUI>("TabsUI");
}

}  // namespace rw
