// A particle effect placed in the scene: Play starts it where its object is, through the particle
// backend. The effect itself (what it looks like) is the content's, named by `effect`.
#pragma once

#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Settings.hpp"

namespace engine {

class ParticleEffect : public Component {
public:
    /// Starts the effect at the object's world position; nothing while the object is inactive.
    void Play();
    const std::string& Effect() const { return _effect; }

    static void DescribeSettings(Schema<ParticleEffect>& s) { s.Field("effect", &ParticleEffect::_effect); }

private:
    std::string _effect;
};

}  // namespace engine
