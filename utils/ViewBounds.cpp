#include "utils/ViewBounds.hpp"

#include "engine/Settings.hpp"

namespace rw {
namespace {

// Below the lower limit gives the lower limit, otherwise above the upper one gives the upper one: with
// crossed limits (bounds narrower than the view) values below the lower limit get it, all others the upper.
float ClampLowerFirst(float value, float lower, float upper) {
    if (value < lower) return lower;
    if (value > upper) return upper;
    return value;
}

}  // namespace

void ViewBounds::ClampPosition(engine::Vec3& position, engine::Vec2 frustrumSize) const {
    const float halfWidth = frustrumSize.x * 0.5f;
    const float halfHeight = frustrumSize.y * 0.5f;
    if (horizontal) position.x = ClampLowerFirst(position.x, horizontal->Min + halfWidth, horizontal->Max - halfWidth);
    if (vertical) position.y = ClampLowerFirst(position.y, vertical->Min + halfHeight, vertical->Max - halfHeight);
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
