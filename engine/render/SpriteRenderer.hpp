// Draws a sprite (a content image path) tinted by a colour, with the object's own material instance.
#pragma once

#include <memory>
#include <string>

#include "engine/content/TemplateLibrary.hpp"
#include "engine/core/Component.hpp"
#include "engine/render/MaterialAsset.hpp"

namespace engine {

class SpriteRenderer : public Component {
public:
    /// Content path of the image ("sprites/water.png"); empty draws nothing.
    const std::string& Sprite() const { return _sprite; }
    void SetSprite(std::string contentPath) { _sprite = std::move(contentPath); }
    /// Tint multiplied with the image, alpha included.
    engine::Color Color() const { return _color; }
    void SetColor(engine::Color color) { _color = color; }

    /// This object's own instance, cloned from the content material on first use (an empty
    /// material when none is set).
    engine::Material& Material();
    /// What it is drawn with, read without making an instance: its own once made, else the content
    /// material, else an empty one (the renderer reads this, so drawing allocates nothing).
    const engine::Material& DrawnMaterial() const;
    const std::shared_ptr<const MaterialAsset>& SharedMaterial() const { return _materialAsset; }

    static void DescribeSettings(Schema<SpriteRenderer>& s) {
        s.Optional("Sprite", &SpriteRenderer::_sprite);
        s.Optional("Color", &SpriteRenderer::_color);
        s.Optional("Material", &SpriteRenderer::_materialAsset);
    }

protected:
    // listed in the scene's draw lists while enabled
    void OnEnable() override;
    void OnDisable() override;

private:
    std::string _sprite;
    engine::Color _color{};
    std::shared_ptr<const MaterialAsset> _materialAsset;
    std::unique_ptr<engine::Material> _material;
};

}  // namespace engine
