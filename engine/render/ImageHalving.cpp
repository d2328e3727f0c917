#include "engine/render/ImageHalving.hpp"

#include <algorithm>
#include <cstddef>

namespace engine {

void HalveImage(const unsigned char* from, int width, int height, unsigned char* to, Halving rounding) {
    // Each output byte is written after every input byte at or before it was read, so the level
    // can be made in place.
    const int nextWidth = std::max(width / 2, 1);
    const int nextHeight = std::max(height / 2, 1);
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    const std::size_t across = width > 1 ? 4 : 0;        // bytes to the right-hand pixel of a block
    const std::size_t down = height > 1 ? rowBytes : 0;  // to the lower one (a side of one pixel repeats it)
    for (int row = 0; row < nextHeight; ++row) {
        const unsigned char* top = from + static_cast<std::size_t>(row) * (down ? 2 : 1) * rowBytes;
        unsigned char* out = to + static_cast<std::size_t>(row) * static_cast<std::size_t>(nextWidth) * 4;
        for (int i = 0; i < nextWidth * 4; ++i) {
            const std::size_t k = static_cast<std::size_t>(i / 4) * (across ? 8 : 4) + static_cast<std::size_t>(i % 4);
            const unsigned a = top[k];
            const unsigned b = top[k + across];
            const unsigned c = top[k + down];
            const unsigned d = top[k + down + across];
            out[i] = static_cast<unsigned char>(rounding == Halving::RoundedMean
                                                    ? (a + b + c + d + 2) / 4
                                                    : ((a + b + 1) / 2 + (c + d + 1) / 2 + 1) / 2);
        }
    }
}

bool HalvesDownToOnePixel(int width, int height) {
    const auto powerOfTwo = [](int n) { return n > 0 && (n & (n - 1)) == 0; };
    return powerOfTwo(width) && powerOfTwo(height) && (width > 1 || height > 1);
}

}  // namespace engine
