/*
 * Creation fills the store from the setting; taking the water consumes the pickup, then hands the
 * amount over and leaves the store at zero.
 */
#include "game/level/Water.hpp"

#include "game/flow/VibrationManager.hpp"
#include "utils/AudioManager.hpp"

namespace rw {

void Water::OnCreate() {
    FluidSource::OnCreate();
    _water = _startWater;
}

float Water::TakeWater() {
    AudioManager::Play("water");
    VibrationManager::Haptic(engine::HapticType::LightImpact);
    Consume();
    const float taken = _water;
    _water = 0;
    return taken;
}

}  // namespace rw
