// The dots of a dotted path: the child objects of its object, prepared with the content. For
// authoring it can also lay out guide spheres along a polyline, one every _deltaDistance of length.
#pragma once

#include <vector>

#include "engine/content/TemplateLibrary.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Settings.hpp"

namespace rw {

class DottedLineRenderer : public engine::Component {
public:
    /// The transforms of all children, in child order (a new array at every call).
    std::vector<engine::Transform*> GetDots() const;
    /// Destroys every dot at once (an authoring step).
    void ClearDots();
    /// Does nothing in the game (dots are authored).
    void AddDot(engine::Vec3 position);

    /// Centres of the authoring guide spheres in world space: along _points (taken through this
    /// object's transform), the first _deltaDistance after the first point, then one every
    /// _deltaDistance, the spacing carrying over the corners. None without _drawGuides, with fewer
    /// than 2 points or a spacing that is not positive.
    void GetGuideCentres(std::vector<engine::Vec3>& out) const;
    /// Radius of the guide spheres: _dotScale × 0.5.
    float GuideRadius() const { return _dotScale * 0.5f; }

    static void DescribeSettings(engine::Schema<DottedLineRenderer>& s);

private:
    engine::TemplateRef _dotTemplate;
    float _deltaDistance = 0;  ///< spacing of the dots along the path
    float _dotScale = 0;
    std::vector<engine::Vec3> _points;  ///< the path, local coordinates
    bool _drawGuides = false;
    std::vector<engine::Transform*> _dots;
};

}  // namespace rw
