/*
 * Changes a graphic's colour, calling OnColorChanged only when the value really differs, and
 * multiplies the tint in channel by channel on reading.
 */
#include "engine/ui/Graphic.hpp"

namespace engine::ui {

void Graphic::SetColor(engine::Color color) {
    if (color == _color) return;
    _color = color;
    OnColorChanged();
}

void Graphic::SetAlpha(float alpha) {
    engine::Color c = _color;
    c.a = alpha;
    SetColor(c);
}

engine::Color Graphic::DrawColor() const {
    return {_color.r * _tint.r, _color.g * _tint.g, _color.b * _tint.b, _color.a * _tint.a};
}

}  // namespace engine::ui
