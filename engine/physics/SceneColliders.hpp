// The colliders in one scene's physics world, in the order they went in, kept by the collider
// components themselves: each stays listed as long as it keeps the handle Add gave it, so the
// physics step can bring every shape to its object without searching the scene.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/SceneService.hpp"
#include "engine/core/Subscription.hpp"

namespace engine {

class Collider2D;
class Scene;

class SceneColliders : public SceneService {
public:
    static SceneColliders& Of(Scene& scene);

    SceneColliders();
    ~SceneColliders() override;

    /// Lists `collider` until the returned handle is destroyed or reset.
    Subscription Add(Collider2D* collider);
    const std::vector<Collider2D*>& Items() const { return _items; }

private:
    static void RemoveItem(void* list, std::uint64_t id);

    std::vector<Collider2D*> _items;
    std::shared_ptr<detail::EventLink> _link;  // shared with the handles, cleared when the list goes
};

}  // namespace engine
