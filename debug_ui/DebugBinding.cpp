/*
 * Resolves a binding's slash path to a scene object, first by the names of the root objects, then
 * from just below each root.
 */
#include "debug_ui/DebugBinding.hpp"

#include <string_view>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"

namespace rw {

engine::GameObject* DebugBinding::FindTarget(const engine::Scene& scene) const {
    const std::string_view path = _target;
    const std::size_t slash = path.find('/');
    // In "Game/Root" slash is 4, giving "Game"; with no slash, npos makes this the whole path.
    const std::string_view rootName = path.substr(0, slash);
    std::vector<engine::GameObject*> roots;
    scene.RootObjects(roots);
    for (engine::GameObject* root : roots) {
        if (root->IsDestroyed() || root->Name() != rootName) continue;
        if (slash == std::string_view::npos) return root;
        // A miss here moves on, so a second root of the same name still gets its turn.
        if (engine::Transform* t = root->transform().Find(path.substr(slash + 1))) return &t->object();
    }
    // The game scene is one document under a single holder object: paths may start below it.
    for (engine::GameObject* root : roots)
        if (!root->IsDestroyed())
            if (engine::Transform* t = root->transform().Find(path)) return &t->object();
    return nullptr;
}

}  // namespace rw
