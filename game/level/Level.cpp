/*
 * Both answers are read from the markers' current world positions on each call: a finish marker at
 * y = -120 gives a depth of 120.
 */
#include "game/level/Level.hpp"

namespace rw {

float Level::Depth() const { return -_finishDepth->transform().Position().y; }

std::shared_ptr<FloatRange> Level::HorizontalBounds() const {
    return std::make_shared<FloatRange>(_leftBound->transform().Position().x, _rightBound->transform().Position().x);
}

void Level::DescribeSettings(engine::Schema<Level>& s) {
    s.Field("_leftBound", &Level::_leftBound);
    s.Field("_rightBound", &Level::_rightBound);
    s.Field("_finishDepth", &Level::_finishDepth);
}

}  // namespace rw
