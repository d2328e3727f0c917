// One listener of a debug field as content writes it: {"_target": "Game/Root", "_binding": "GrowDamp"}
// (see DebugBindings for the handlers).
#pragma once

#include <string>

#include "engine/core/Settings.hpp"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace rw {

struct DebugBinding {
    std::string _target;   ///< slash path: a root object's name, then names of its descendants
    std::string _binding;  ///< name of a registered handler for the field's value type

    /// The object at `_target` in `scene`, or null.
    engine::GameObject* FindTarget(const engine::Scene& scene) const;

    static void DescribeFields(engine::Schema<DebugBinding>& s) {
        s.Field("_target", &DebugBinding::_target);
        s.Field("_binding", &DebugBinding::_binding);
    }
};

}  // namespace rw
