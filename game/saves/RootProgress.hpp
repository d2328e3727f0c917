// The saved record of the run manager: best depth, stars and the five upgrade levels.
#pragma once

#include <array>

namespace rw {

struct RootProgress {
    float BestDepth = 0;  ///< deepest depth reached on the current level
    int Stars = 0;        ///< stars already earned on the current level
    /// Current level of each upgrade, in the order speed, water, number, length, money.
    std::array<int, 5> ParameterLevels{1, 1, 1, 1, 1};
};

}  // namespace rw
