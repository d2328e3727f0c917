/*
 * Enters the debug panel's component classes in the given registry, each under a string equal to
 * its class name.
 */
#include "debug_ui/DebugComponents.hpp"

#include "debug_ui/DebugBool.hpp"
#include "debug_ui/DebugFloat.hpp"
#include "debug_ui/DebugFloatAction.hpp"
#include "debug_ui/DebugFloatRange.hpp"
#include "debug_ui/DebugInt.hpp"
#include "debug_ui/DebugIntAction.hpp"
#include "debug_ui/DebugIntRange.hpp"
#include "debug_ui/DebugManager.hpp"
#include "engine/core/ComponentRegistry.hpp"

namespace rw {

void RegisterDebugComponents(engine::ComponentRegistry& registry) {
    // DebugField itself gets no entry: its pure virtual methods leave it abstract, so only classes
    // that supply them can be created.
    registry.Register<DebugBool>("DebugBool");
    registry.Register<DebugInt>("DebugInt");
    registry.Register<DebugFloat>("DebugFloat");
    registry.Register<DebugIntRange>("DebugIntRange");
    registry.Register<DebugFloatRange>("DebugFloatRange");
    registry.Register<DebugIntAction>("DebugIntAction");
    registry.Register<DebugFloatAction>("DebugFloatAction");
    registry.Register<DebugManager>("DebugManager");
}

}  // namespace rw
