// Authoring data for scattering template instances over an area of a level. The game runs no code
// for it; level tools may read it.
#pragma once

#include <memory>
#include <vector>

#include "engine/content/TemplateLibrary.hpp"
#include "engine/core/Component.hpp"
#include "utils/FloatRange.hpp"

namespace rw {

class Spawner : public engine::Component {
public:
    std::vector<engine::TemplateRef> Templates;  // what to place
    float AreaWidth = 10;                        // width of the area, local units
    float AreaDepth = 50;                        // depth of the area below the object, local units
    float SpawnDepthDelta = 1;                   // depth between two placements
    float DeltaCoeff = 1;                        // random factor on that spacing
    std::shared_ptr<FloatRange> ScaleRange;      // random scale of each instance
    float RotatingAmplitude = 0;                 // degrees, largest random turn
    bool Flip = false;                           // mirror every other instance
    bool DrawGuides = true;                      // show the area in editors
    engine::Color DebugColor = engine::Color::White();

    static void DescribeSettings(engine::Schema<Spawner>& s);
};

}  // namespace rw
