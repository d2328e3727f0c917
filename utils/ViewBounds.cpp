#include "utils/ViewBounds.hpp"

#include "engine/core/Settings.hpp"

namespace rw {

// With crossed limits (bounds narrower than the view) the lower test wins below the lower limit and
// the upper limit everywhere else, by the one clamp rule.
void ViewBounds::ClampPosition(engine::Vec3& position, engine::Vec2 frustrumSize) const {
    const float halfWidth = frustrumSize.x * 0.5f;
    const float halfHeight = frustrumSize.y * 0.5f;
    if (horizontal) position.x = FloatRange(horizontal->Min + halfWidth, horizontal->Max - halfWidth).Clamp(position.x);
    if (vertical) position.y = FloatRange(vertical->Min + halfHeight, vertical->Max - halfHeight).Clamp(position.y);
    position.z = 0.0f;
}

std::string ViewBounds::ToString() const {
    return "(" + (horizontal ? horizontal->ToString() : std::string()) + ", " +
           (vertical ? vertical->ToString() : std::string()) + ")";
}

void ViewBounds::DescribeFields(engine::Schema<ViewBounds>& s) {
    s.Field("horizontal", &ViewBounds::horizontal);
    s.Field("vertical", &ViewBounds::vertical);
}

}  // namespace rw
