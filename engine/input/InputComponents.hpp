#pragma once

namespace engine {
class ComponentRegistry;
/// "Joystick", "JoystickScript".
void RegisterInputComponents(ComponentRegistry& registry);
}  // namespace engine
