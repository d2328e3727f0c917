#include "game/level/Ground.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/diagnostics/Assert.hpp"
#include "utils/PelnorExtensions.hpp"

namespace rw {

void Ground::OnCreate() { _maxDepth = transform().LocalScale().y; }

float Ground::GetDepth(int index) const {
    RW_ASSERT(index >= 0 && index < LayerCount(), "Ground::GetDepth: no layer at this index");
    return _layers[static_cast<std::size_t>(index)].Depth * _maxDepth;
}

float Ground::GetDepthFromEnd(int index) const { return PelnorExtensions::FromEnd(_layers, index).Depth * _maxDepth; }

float Ground::DepthToSpeed(float depth) const {
    // A step function, not an interpolation; with sorted layers this is the layer holding `depth`.
    float result = 1.0f;
    for (int i = 0; i < LayerCount(); ++i)
        if (depth > GetDepth(i)) result = _layers[static_cast<std::size_t>(i)].Speed;
    return result;
}

}  // namespace rw
