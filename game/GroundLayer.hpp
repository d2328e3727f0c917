// One layer of the ground: where it starts and how fast roots grow inside it.
#pragma once

#include "engine/Settings.hpp"

namespace rw {

struct GroundLayer {
    float Depth = 0;  // top of the layer as a fraction of the ground's MaxDepth
    float Speed = 0;  // speed factor inside the layer

    static void DescribeFields(engine::Schema<GroundLayer>& s) {
        s.Field("Depth", &GroundLayer::Depth);
        s.Field("Speed", &GroundLayer::Speed);
    }
};

}  // namespace rw
