// A picture or a plain shape filling its RectTransform: a content sprite when one is named, else a
// rectangle, rounded rectangle or circle (an ellipse in a non-square rect) in its colour. A content
// material may draw it instead of the plain shader; the element's own float properties ("_Value",
// a fill amount, ...) go to that material's shader, so each image keeps its values to itself.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/content/NamedEnumCodec.hpp"
#include "engine/core/Settings.hpp"
#include "engine/ui/Graphic.hpp"

namespace engine::ui {

enum class ImageShape : std::uint8_t { Rect, RoundedRect, Circle };

inline constexpr NamedEnumValue<ImageShape> kImageShapeNames[] = {
    {"Rect", ImageShape::Rect}, {"RoundedRect", ImageShape::RoundedRect}, {"Circle", ImageShape::Circle}};

}  // namespace engine::ui

template <>
struct engine::FieldCodec<engine::ui::ImageShape>
    : engine::ui::NamedEnumCodec<engine::ui::ImageShape, engine::ui::kImageShapeNames> {};

namespace engine::ui {

class Image : public Graphic {
public:
    /// Content path of the sprite ("sprites/coin.png"); empty draws the shape.
    const std::string& Sprite() const { return _sprite; }
    void SetSprite(std::string contentPath) { _sprite = std::move(contentPath); }
    ImageShape Shape() const { return _shape; }
    void SetShape(ImageShape shape) { _shape = shape; }
    /// Corner radius of a RoundedRect, canvas units.
    float CornerRadius() const { return _cornerRadius; }
    void SetCornerRadius(float radius) { _cornerRadius = radius; }
    /// Content path of the material that draws the image ("materials/depth_bar.json"); empty for
    /// the plain sprite / shape shader.
    const std::string& MaterialPath() const { return _material; }

    /// This element's material values. Setting a name already used allocates nothing.
    void SetFloat(std::string_view name, float value);
    /// The value last set, or `defaultValue` for a name never set.
    float GetFloat(std::string_view name, float defaultValue = 0.0f) const;
    bool HasFloat(std::string_view name) const;
    /// Every value set, in the order first set (for the renderer's uniforms).
    const std::vector<std::pair<std::string, float>>& Floats() const { return _floats; }

    static void DescribeSettings(Schema<Image>& s) {
        DescribeGraphicSettings(s);
        s.Optional("sprite", &Image::_sprite);
        s.Optional("shape", &Image::_shape);
        s.Optional("cornerRadius", &Image::_cornerRadius);
        s.Optional("material", &Image::_material);
    }

protected:
    void OnCreate() override;
    // drawn by the UI pass while enabled
    void OnEnable() override;
    void OnDisable() override;

private:
    std::string _sprite;
    ImageShape _shape = ImageShape::Rect;
    float _cornerRadius = 0.0f;
    std::string _material;
    std::vector<std::pair<std::string, float>> _floats;
    static constexpr std::size_t kMaterialValueRoom = 4;  // values a material image has room for
};

}  // namespace engine::ui
