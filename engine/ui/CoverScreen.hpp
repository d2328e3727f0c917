// Stretches a full-screen element (a dimmer, an overlay) over the whole screen where its canvas
// lays out in the safe area only: it grows by the safe area's insets on every side, so notches and
// rounded corners are covered too. For an element stretched over a parent that fills the safe area.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Settings.hpp"
#include "engine/ui/ScreenInsets.hpp"

namespace engine::ui {

class CoverScreen : public Component {
public:
    static void DescribeSettings(Schema<CoverScreen>&) {}

protected:
    void OnCreate() override;
    // follows a change of the insets (a turned phone)
    void OnUpdate() override;

private:
    void Follow();

    ScreenInsets _applied;  // canvas units the element has grown by on each side
};

}  // namespace engine::ui
