// Base of everything the UI draws (images, labels): a colour with alpha and whether the element
// takes pointer hits. Buttons tint their graphic while pressed or disabled through Tint(), kept
// apart from the colour so the game can fade or recolour a graphic without fighting its button.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Settings.hpp"

namespace engine::ui {

class Graphic : public Component {
public:
    engine::Color Color() const { return _color; }
    void SetColor(engine::Color color);
    float Alpha() const { return _color.a; }
    /// Changes only the alpha (fades).
    void SetAlpha(float alpha);

    /// Multiplied with Color() when drawn; white unless a button tints it.
    engine::Color Tint() const { return _tint; }
    void SetTint(engine::Color tint) { _tint = tint; }
    /// Color() × Tint(), what the renderer uses.
    engine::Color DrawColor() const;

    /// Whether the pointer router can hit this element (and so the element under it is not hit).
    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool target) { _raycastTarget = target; }

protected:
    /// Declares the settings every graphic shares: "color", "raycastTarget".
    template <class T>
    static void DescribeGraphicSettings(Schema<T>& s) {
        s.Optional("color", &T::_color);
        s.Optional("raycastTarget", &T::_raycastTarget);
    }
    /// Called after the colour changed (labels re-colour their text).
    virtual void OnColorChanged() {}

    engine::Color _color = engine::Color::White();
    bool _raycastTarget = true;

private:
    engine::Color _tint = engine::Color::White();
};

}  // namespace engine::ui
