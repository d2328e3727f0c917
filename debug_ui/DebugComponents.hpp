// Registers the component types of the debug panel.
#pragma once

namespace engine {
class ComponentRegistry;
}

namespace rw {
/// "DebugBool", "DebugInt", "DebugFloat", "DebugIntRange", "DebugFloatRange", "DebugIntAction",
/// "DebugFloatAction", "DebugManager".
void RegisterDebugComponents(engine::ComponentRegistry& registry);
}  // namespace rw
