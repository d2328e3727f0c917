#include "game/GameComponents.hpp"

#include "engine/ComponentRegistry.hpp"
#include "engine/audio/AudioComponents.hpp"
#include "engine/physics/PhysicsComponents.hpp"
#include "utils/SoundComponents.hpp"
#include "game/Level.hpp"

namespace rw {

void RegisterAllComponents() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    auto& r = engine::ComponentRegistry::Instance();
    engine::RegisterPhysicsComponents(r);
    engine::RegisterAudioComponents(r);
    RegisterSoundComponents(r);
    r.Register<Level>("Level");
}

}  // namespace rw
