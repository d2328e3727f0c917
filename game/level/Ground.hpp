// The layered ground of a level: turns a depth into a speed factor and gives the layers' depths.
// Its full depth is the local vertical scale of its object. Read-only after creation.
#pragma once

#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Settings.hpp"
#include "game/level/GroundLayer.hpp"

namespace rw {

class Ground : public engine::Component {
public:
    /// The ground's full depth: its object's local scale along y, taken at creation.
    float MaxDepth() const { return _maxDepth; }
    /// The top of layer `index` (in content order) in depth units; `index` must name a layer.
    float GetDepth(int index) const;
    /// The top of the layer `index` places from the end (0 is the last); `index` must name a layer.
    float GetDepthFromEnd(int index) const;
    /// The Speed of the last layer, in content order, whose top lies strictly above `depth`; 1 when none.
    float DepthToSpeed(float depth) const;
    int LayerCount() const { return static_cast<int>(_layers.size()); }

    static void DescribeSettings(engine::Schema<Ground>& s) { s.Field("_layers", &Ground::_layers); }

protected:
    void OnCreate() override;

private:
    std::vector<GroundLayer> _layers;
    float _maxDepth = 0;
};

}  // namespace rw
