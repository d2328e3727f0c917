/*
 * Binds each input component type to its name in the registry the caller passes in, keeping no
 * state.
 */
#include "engine/input/InputComponents.hpp"

#include "engine/core/ComponentRegistry.hpp"
#include "engine/input/Joystick.hpp"
#include "engine/input/JoystickScript.hpp"

namespace engine {

void RegisterInputComponents(ComponentRegistry& registry) {
    registry.Register<Joystick>("Joystick");
    registry.Register<JoystickScript>("JoystickScript");
}

}  // namespace engine
