// A pickup in the ground (water or poison). Taking it removes its collider at once, so no contact
// search finds it again, and drains its sprite over `_devastationTime` through "_FillValue" (1 → 0).
// The object itself stays, empty, until the scene goes.
#pragma once

#include <memory>

#include "engine/core/Component.hpp"
#include "engine/core/Settings.hpp"
#include "engine/render/Material.hpp"
#include "utils/FloatRange.hpp"

namespace rw {

class FluidSource : public engine::Component {
public:
    /// Takes the pickup: out of the contact searches now, then the draining animation.
    virtual void Consume();

    /// The settings every pickup kind declares.
    template <class T>
    static void DescribeBase(engine::Schema<T>& s) {
        s.Field("_devastationTime", &FluidSource::_devastationTime);
        s.Field("_scaleRange", &FluidSource::_scaleRange);
        s.Field("_outlineRange", &FluidSource::_outlineRange);
    }

protected:
    void OnCreate() override;

private:
    float _devastationTime = 0;                 // s of the draining animation
    std::shared_ptr<FloatRange> _scaleRange;    // horizontal scales of the pickups in content...
    std::shared_ptr<FloatRange> _outlineRange;  // ...mapped onto the outline width "_Outline"
    engine::Material* _material = nullptr;      // the sprite renderer's own instance
};

}  // namespace rw
