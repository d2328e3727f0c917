// What the mesh and sprite renderers share: the material they draw with (a content material, and the
// object's own instance of it once asked for) and their place in the scene's draw lists while enabled.
#pragma once

#include <memory>

#include "engine/core/Component.hpp"
#include "engine/render/MaterialAsset.hpp"

namespace engine {

class Renderer : public Component {
public:
    /// This object's own instance, cloned from the content material on first use (an empty
    /// material when none is set); changing it changes no other object.
    engine::Material& Material();
    /// What it is drawn with, read without making an instance: its own once made, else the content
    /// material, else an empty one (the renderer reads this, so drawing allocates nothing).
    const engine::Material& DrawnMaterial() const;
    /// The content material the instance comes from, or null.
    const std::shared_ptr<const MaterialAsset>& SharedMaterial() const { return _materialAsset; }

protected:
    std::shared_ptr<const MaterialAsset> _materialAsset;  // the "Material" setting

private:
    std::unique_ptr<engine::Material> _material;
};

}  // namespace engine
