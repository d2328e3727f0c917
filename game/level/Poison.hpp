// A poison pickup: the player root recognises it by its kind and is poisoned for a while.
#pragma once

#include "game/level/FluidSource.hpp"

namespace rw {

class Poison : public FluidSource {
public:
    static void DescribeSettings(engine::Schema<Poison>& s) { DescribeBase(s); }
};

}  // namespace rw
