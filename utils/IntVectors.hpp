// Integer grid vectors for the comparison helpers of MathUtils.
#pragma once

namespace rw {

struct Vec2Int {
    int x = 0;
    int y = 0;
    constexpr bool operator==(const Vec2Int&) const = default;
};

struct Vec3Int {
    int x = 0;
    int y = 0;
    int z = 0;
    constexpr bool operator==(const Vec3Int&) const = default;
};

}  // namespace rw
