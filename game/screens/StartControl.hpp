// Wires the start screen's start button to the game flow manager's StartGame.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Settings.hpp"
#include "engine/ui/Button.hpp"

namespace rw {

class GameManager;

class StartControl : public engine::Component {
public:
    static void DescribeSettings(engine::Schema<StartControl>& s);

protected:
    void OnEnable() override;

private:
    void OnClick();

    engine::Ref<engine::ui::Button> _button;
    engine::Ref<GameManager> _gameManager;
};

}  // namespace rw
