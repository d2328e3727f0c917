// Tutorial 1: shows a dotted path and a drag hint over a darkened screen, starts the first run when
// the player drags the joystick far enough down, and ends when the root first takes water. Only a
// downward drag starts it: a first run steered sideways would creep along under the grass, never
// reach the water below and end at 0 m.
#pragma once

#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Settings.hpp"
#include "engine/core/Task.hpp"
#include "engine/input/Joystick.hpp"
#include "game/tutorials/Tutorial.hpp"
#include "utils/DottedLineRenderer.hpp"

namespace rw {

class RootManager;
class GrowRoot;

class MovingTutorial : public Tutorial {
public:
    void Begin() override;

    /// A drag that starts the run: squared length above 0.8 and pointing down, within 60 degrees of
    /// straight down (vertical at most -0.5).
    static bool IsDragToStart(float horizontal, float vertical);

    static void DescribeSettings(engine::Schema<MovingTutorial>& s);

private:
    static engine::Task Guide(MovingTutorial* self);
    void ShowPath();
    void OnRootTookWater();

    engine::Ref<engine::GameObject> _darking;
    engine::Ref<engine::GameObject> _dragToMoveUI;
    engine::Ref<engine::GameObject> _dragToMoveTextUI;
    engine::Ref<engine::GameObject> _path;
    engine::Ref<DottedLineRenderer> _dottedLine;
    float _dotAppearDuration = 0;  ///< seconds of one dot's pop-in
    float _dotsAppearDelay = 0;    ///< seconds between the pop-ins of consecutive dots
    engine::Ref<RootManager> _rootManager;
    engine::Ref<GrowRoot> _root;
    engine::Ref<engine::Joystick> _joystick;

    std::vector<engine::Transform*> _dots;
    float _scale = 0;                 // the dots' authored scale, restored by their pop-in
    engine::Subscription _tookWater;  // until the first water
};

}  // namespace rw
