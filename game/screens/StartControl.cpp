#include "game/screens/StartControl.hpp"

#include "game/flow/GameManager.hpp"

namespace rw {

void StartControl::DescribeSettings(engine::Schema<StartControl>& s) {
    s.Field("_button", &StartControl::_button);
    s.Field("_gameManager", &StartControl::_gameManager);
}

void StartControl::OnEnable() { KeepWhileEnabled(_button->OnClick.Add<&StartControl::OnClick>(this)); }

void StartControl::OnClick() {
    if (_gameManager) _gameManager->StartGame();
}

}  // namespace rw
