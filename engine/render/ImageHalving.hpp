// The next smaller mipmap level of an RGBA image, made on the CPU from 2 × 2 blocks (pairs where a
// side is one pixel). Uploading levels made here spares a software GL driver the shader it builds
// for its own mipmap generation the first time a texture asks for it (about 70 ms on llvmpipe).
#pragma once

namespace engine {

enum class Halving {
    RoundedMean,   ///< (a + b + c + d + 2) / 4: the sprite atlas's cells
    PairsOfPairs,  ///< each row's pair averaged rounding up, then the two results: as the GL driver's own levels
};

/// Writes the max(width / 2, 1) × max(height / 2, 1) level of an RGBA image (rows top first) to
/// `to`, which may be `from` itself. Each side must be even or 1, and not both 1.
void HalveImage(const unsigned char* from, int width, int height, unsigned char* to, Halving rounding);

/// Whether HalveImage makes every level of an image of this size down to one pixel: both sides are
/// powers of two, and it has more than one pixel.
bool HalvesDownToOnePixel(int width, int height);

}  // namespace engine
