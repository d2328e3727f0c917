// The world area the camera's view must stay inside, on the game plane (z = 0). A value record
// holding two shared ranges: copies share the ranges themselves.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Math.hpp"
#include "utils/FloatRange.hpp"

namespace engine {
template <class T>
class Schema;
}

namespace rw {

class ViewBounds {
public:
    std::shared_ptr<FloatRange> horizontal;  // allowed world x of the visible area
    std::shared_ptr<FloatRange> vertical;    // allowed world y of the visible area

    /// Moves `position` so that a view of `frustrumSize` (width, height) centred on it stays inside
    /// the ranges, and puts it on the plane (z = 0). Each axis tests its lower limit first, so bounds
    /// narrower than the view give the lower limit below it and the upper limit otherwise.
    /// An axis without a range is left as it is.
    void ClampPosition(engine::Vec3& position, engine::Vec2 frustrumSize) const;
    /// "([min : max], [min : max])", horizontal first; a missing range shows as nothing.
    std::string ToString() const;

    /// Content fields "horizontal" and "vertical", each a FloatRange.
    static void DescribeFields(engine::Schema<ViewBounds>& s);
};

}  // namespace rw
