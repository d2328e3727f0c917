// Asks the player to turn the phone upright while the screen is wider than tall: the portrait game
// is then a narrow column with everything in it too small to use. The notice covers the game and
// takes its taps; a run in progress pauses with the settings open, as when the screen is lost, and
// goes on only once the player closes them (upright again).
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Settings.hpp"

namespace rw {

class UprightNotice : public engine::Component {
public:
    bool IsShown() const { return _shown; }

    static void DescribeSettings(engine::Schema<UprightNotice>& s);

protected:
    void OnCreate() override;
    // follows the window's shape every frame
    void OnUpdate() override;

private:
    void Show(bool shown);

    engine::Ref<engine::GameObject> _notice;  ///< what shows while the screen is sideways
    bool _shown = false;
};

}  // namespace rw
