#include "utils/DottedLineRenderer.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"

namespace rw {
namespace {
/// Guide spheres beyond this many are not laid out (a tiny spacing on a long path).
constexpr std::size_t kMaxGuides = 10000;
}  // namespace

void DottedLineRenderer::DescribeSettings(engine::Schema<DottedLineRenderer>& s) {
    // Kept in the format, read by nothing yet: the dots come laid out as children in the content.
    s.Optional("_dotTemplate", &DottedLineRenderer::_dotTemplate);
    s.Optional("_deltaDistance", &DottedLineRenderer::_deltaDistance);
    s.Optional("_dotScale", &DottedLineRenderer::_dotScale);
    s.Optional("_points", &DottedLineRenderer::_points);
    s.Optional("_drawGuides", &DottedLineRenderer::_drawGuides);
}

std::vector<engine::Transform*> DottedLineRenderer::GetDots() const { return transform().Children(); }

void DottedLineRenderer::ClearDots() {
    // Works on a copy of the child list, so destroying children cannot disturb the loop.
    const std::vector<engine::Transform*> children = transform().Children();
    for (engine::Transform* child : children) scene().DestroyImmediate(&child->object());
    _dots.clear();
}

void DottedLineRenderer::AddDot(engine::Vec3 position) { (void)position; }

void DottedLineRenderer::GetGuideCentres(std::vector<engine::Vec3>& out) const {
    out.clear();
    // Written as a negated comparison so that a NaN spacing is rejected too.
    if (!_drawGuides || _points.size() < 2 || !(_deltaDistance > 0)) return;
    float untilNext = _deltaDistance;  // path length left before the next sphere
    for (std::size_t i = 1; i < _points.size(); ++i) {
        const engine::Vec3 from = transform().TransformPoint(_points[i - 1]);
        const engine::Vec3 to = transform().TransformPoint(_points[i]);
        const float length = (to - from).Magnitude();
        float at = 0;
        // With spacing 2 and points at x = 0, 3 and 5, the first segment gives a centre at 2 and
        // leaves 1 to go, so the second gives one at 4. A segment of length 0 never enters the
        // loop, so the division by `length` is sound.
        while (length - at >= untilNext) {
            at += untilNext;
            untilNext = _deltaDistance;
            // Also ends the loop when the spacing is too small to advance `at` in float precision.
            if (out.size() >= kMaxGuides) return;
            out.push_back(engine::Vec3::Lerp(from, to, at / length));
        }
        untilNext -= length - at;
    }
}

}  // namespace rw
