// The bot's eyes on the running game scene: the tip of the player root, the water and poison pockets
// still full, and the rocks and walls (ray casts against the obstacles' layer). Everything it reads a
// player sees on screen. Rebuilds what it tracks whenever the scene was reloaded.
#pragma once

#include <cstdint>
#include <vector>

#include "app/BotSteering.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class Collider2D;
class Component;
}

namespace rw {
class GrowRoot;
}

namespace rw::app {

class HeadlessGame;

class SceneObserver : public ObstacleProbe {
public:
    /// Looks at the scene for this frame; false when there is no player root to steer.
    bool Look(HeadlessGame& game);
    /// Forgets the tracked pockets; the next Look gathers them afresh.
    void Forget() { _gathered = false; }
    /// What the last Look saw; valid until the next Look.
    BotView View() const { return BotView{_tip, _waters, _poisons}; }

    float FreeDistance(engine::Vec2 from, engine::Vec2 direction, float maxDistance) const override;

private:
    struct Tracked {
        engine::Component* pickup;                 // the Water or Poison component; lives as long as the scene
        engine::Ref<engine::Collider2D> collider;  // its first collider, looked up once
        Pocket pocket;
    };

    void Gather(HeadlessGame& game);
    static bool StillFull(const Tracked& tracked);

    bool _gathered = false;
    int _reloads = -1;
    GrowRoot* _root = nullptr;  // the player root of the scene gathered from
    std::uint32_t _obstacleMask = ~0u;
    std::vector<Tracked> _trackedWaters;
    std::vector<Tracked> _trackedPoisons;
    std::vector<Pocket> _waters;  // reused every frame
    std::vector<Pocket> _poisons;
    engine::Vec2 _tip{};
};

}  // namespace rw::app
