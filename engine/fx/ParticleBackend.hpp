// What plays particle effects: the window's renderer or, headless and in tests, a recording.
// Main thread only.
#pragma once

#include <string>

#include "engine/core/Math.hpp"

namespace engine {

class ParticleBackend {
public:
    virtual ~ParticleBackend() = default;

    /// Starts the effect named `effect` (its content name) at the world position `position`.
    virtual void Play(const std::string& effect, Vec3 position) = 0;
};

}  // namespace engine
