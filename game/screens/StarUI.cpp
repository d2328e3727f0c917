#include "game/screens/StarUI.hpp"

#include "engine/core/Tween.hpp"
#include "game/flow/VibrationManager.hpp"
#include "utils/AudioManager.hpp"
#include "utils/TimedActions.hpp"

namespace rw {

void StarUI::OnCreate() {
    _isActivated = false;
    _activeUI->transform().SetLocalScale({0, 0, 0});
}

void StarUI::Activate(float delaySeconds) {
    if (_isActivated) return;
    _isActivated = true;
    engine::Tweens::ScaleTo(_activeUI->transform(), engine::Vec3::One(), 0.5f)
        .SetEase(engine::Ease::OutBack)
        .SetDelay(delaySeconds);
    PelnorExtensions::DoAfterSeconds(*this, delaySeconds, [] {
        AudioManager::Play("getstar");
        VibrationManager::Haptic(engine::HapticType::Success);
    });
}

}  // namespace rw
