// Tutorial 0: keeps the upgrade menu and the money counter hidden until the steering tutorial ends,
// and ends together with it.
#pragma once

#include "engine/core/GameObject.hpp"
#include "engine/core/Settings.hpp"
#include "game/tutorials/Tutorial.hpp"

namespace rw {

class StartTutorial : public Tutorial {
public:
    void Begin() override;

    static void DescribeSettings(engine::Schema<StartTutorial>& s);

private:
    void OnEnd();

    engine::Ref<engine::GameObject> _upgradeMenuUI;
    engine::Ref<engine::GameObject> _moneyUI;
    engine::Ref<Tutorial> _movingTutorial;  ///< the steering tutorial
    engine::Subscription _movingEnded;      // until the steering tutorial ends
};

}  // namespace rw
