// A root that grows under the joystick alone: no water budget, obstacles or branching. Water it
// touches is drained for nothing. For trying out ribbons and damping.
#pragma once

#include "engine/input/Joystick.hpp"
#include "game/root/Root.hpp"

namespace rw {

class TestRoot : public Root {
public:
    static void DescribeSettings(engine::Schema<TestRoot>& s) {
        DescribeBase(s);
        s.Field("_joystick", &TestRoot::_joystick);
        s.Field("_speed", &TestRoot::_speed);
    }

protected:
    void OnUpdate() override;
    void OnWaterFound(float) override {}

private:
    engine::Ref<engine::Joystick> _joystick;
    float _speed = 0;  // length per second
};

}  // namespace rw
