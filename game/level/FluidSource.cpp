/*
 * Creation finds the sprite's material and fits its outline to the object's scale; consuming
 * removes the colliders first and then runs a timed fill animation on that same material. Without
 * a sprite the colliders still go, but nothing is animated.
 */
#include "game/level/FluidSource.hpp"

#include <cmath>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "utils/Easing.hpp"
#include "utils/PelnorExtensions.hpp"
#include "utils/TimedActions.hpp"

namespace rw {

void FluidSource::OnCreate() {
    if (auto* sprite = GetComponent<engine::SpriteRenderer>()) _material = &sprite->Material();
    // Bigger pickups get a wider outline, so the rim looks the same thickness on screen.
    if (_material && _scaleRange && _outlineRange && _scaleRange->Min != _scaleRange->Max) {
        const float outline = PelnorExtensions::Remap(transform().LocalScale().x, *_scaleRange, *_outlineRange);
        if (std::isfinite(outline)) _material->SetFloat("_Outline", outline);
    }
}

void FluidSource::Consume() {
    // The colliders are gathered into a list of their own, so removing them does not disturb the
    // loop.
    std::vector<engine::Collider2D*> colliders;
    object().GetComponents(colliders);
    for (engine::Collider2D* collider : colliders) collider->Remove();
    if (!_material) return;
    engine::Material* material = _material;
    PelnorExtensions::DoForSeconds(*this, _devastationTime, [material](float t) {
        material->SetFloat("_FillValue", Easing::InOutCubic(1.0f - t));
    });
}

}  // namespace rw
