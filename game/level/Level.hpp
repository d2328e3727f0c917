// The component on a level environment's template: where its side bounds and its finish line are.
#pragma once

#include <memory>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Settings.hpp"
#include "utils/FloatRange.hpp"

namespace rw {

class Level : public engine::Component {
public:
    /// Depth of the finish line: the negated world height of the finish marker (depth grows down from 0).
    float Depth() const;
    /// A new range from the world x of the left bound marker to that of the right one.
    std::shared_ptr<FloatRange> HorizontalBounds() const;

    static void DescribeSettings(engine::Schema<Level>& s);

private:
    engine::Ref<engine::GameObject> _leftBound;
    engine::Ref<engine::GameObject> _rightBound;
    engine::Ref<engine::GameObject> _finishDepth;
};

}  // namespace rw
