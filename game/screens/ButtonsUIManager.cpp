#include "game/screens/ButtonsUIManager.hpp"

#include "engine/core/GameObject.hpp"
#include "game/flow/VibrationManager.hpp"
#include "utils/AudioManager.hpp"
#include "utils/Easing.hpp"
#include "utils/TimedActions.hpp"

namespace rw {

void ButtonsUIManager::PlayBtnSound() {
    AudioManager::Play("tap");
    VibrationManager::Haptic(engine::HapticType::Selection);
}

void ButtonsUIManager::OnCreate() {
    _bounces.assign(_buttons.size(), engine::TaskHandle{});
    for (std::size_t i = 0; i < _buttons.size(); ++i)
        if (engine::ui::Button* button = _buttons[i].Get())
            KeepUntilDestroyed(button->OnClick.Add([this, i] { OnButtonClick(i); }));
}

void ButtonsUIManager::OnButtonClick(std::size_t index) {
    // A quick second click restarts the bounce instead of running two at once.
    StopTask(_bounces[index]);
    engine::Ref<engine::ui::Button> button = _buttons[index];
    // Real time, so buttons also bounce in the settings menu of a paused game.
    _bounces[index] = PelnorExtensions::DoForSecondsRealtime(*this, 0.5f, [button](float t) {
        if (!button) return;
        const float s = 1.0f + 0.1f * Easing::Jump(t, 2, 2.0f);
        button->transform().SetLocalScale({s, s, s});
    });
    PlayBtnSound();
}

}  // namespace rw
