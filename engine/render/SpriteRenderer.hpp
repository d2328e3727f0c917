// Draws a sprite (a content image path) tinted by a colour, with the object's own material instance.
#pragma once

#include <string>

#include "engine/content/TemplateLibrary.hpp"
#include "engine/render/Renderer.hpp"

namespace engine {

class SpriteRenderer : public Renderer {
public:
    /// Content path of the image ("sprites/water.png"); empty draws nothing.
    const std::string& Sprite() const { return _sprite; }
    void SetSprite(std::string contentPath) { _sprite = std::move(contentPath); }
    /// Tint multiplied with the image, alpha included.
    engine::Color Color() const { return _color; }
    void SetColor(engine::Color color) { _color = color; }

    static void DescribeSettings(Schema<SpriteRenderer>& s) {
        s.Optional("Sprite", &SpriteRenderer::_sprite);
        s.Optional("Color", &SpriteRenderer::_color);
        s.Optional("Material", &SpriteRenderer::_materialAsset);
    }

protected:
    // listed in the scene's draw lists while enabled
    void OnEnable() override;

private:
    std::string _sprite;
    engine::Color _color{};
};

}  // namespace engine
