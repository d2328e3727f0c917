// One layer of the ground: where it starts and how fast roots grow inside it.
#pragma once

#include <string>

#include "engine/core/Settings.hpp"

namespace rw {

struct GroundLayer {
    float Depth = 0;  // top of the layer as a fraction of the ground's MaxDepth
    float Speed = 0;  // speed factor inside the layer

    static void DescribeFields(engine::Schema<GroundLayer>& s) {
        s.Field("Depth", &GroundLayer::Depth);
        s.Field("Speed", &GroundLayer::Speed);
    }
    /// A negative factor would grow roots upwards out of the layer.
    void Validate(const engine::LoadContext& ctx, const std::string& path) const {
        if (!(Speed >= 0)) ctx.Fail(path + ".Speed", "must not be negative, found " + std::to_string(Speed));
    }
};

}  // namespace rw
