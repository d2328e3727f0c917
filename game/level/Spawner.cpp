#include "game/level/Spawner.hpp"

namespace rw {

void Spawner::DescribeSettings(engine::Schema<Spawner>& s) {
    // All kept in the format, read by nothing yet: the game places no instances itself; the levels
    // come placed from their generator.
    s.Optional("Templates", &Spawner::Templates);
    s.Optional("AreaWidth", &Spawner::AreaWidth);
    s.Optional("AreaDepth", &Spawner::AreaDepth);
    s.Optional("SpawnDepthDelta", &Spawner::SpawnDepthDelta);
    s.Optional("DeltaCoeff", &Spawner::DeltaCoeff);
    s.Optional("ScaleRange", &Spawner::ScaleRange);
    s.Optional("RotatingAmplitude", &Spawner::RotatingAmplitude);
    s.Optional("Flip", &Spawner::Flip);
    s.Optional("DrawGuides", &Spawner::DrawGuides);
    s.Optional("DebugColor", &Spawner::DebugColor);
}

}  // namespace rw
