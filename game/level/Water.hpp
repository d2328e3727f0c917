// A water pickup: holds `_startWater` until a root takes it, once.
#pragma once

#include "game/level/FluidSource.hpp"

namespace rw {

class Water : public FluidSource {
public:
    /// Plays "water", a light haptic, takes the pickup and returns what it held (0 from then on).
    float TakeWater();

    static void DescribeSettings(engine::Schema<Water>& s) {
        DescribeBase(s);
        s.Field("_startWater", &Water::_startWater);
    }

protected:
    void OnCreate() override;

private:
    float _startWater = 0;  // water the pickup holds
    float _water = 0;
};

}  // namespace rw
