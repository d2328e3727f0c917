#include "engine/render/PictureSignature.hpp"

namespace engine {

namespace {

/// Mixes one word into a running hash (a multiply and rotate per word: cheap enough for the few
/// thousand words of a frame, and any changed bit changes the result).
std::uint64_t Mix(std::uint64_t hash, std::uint64_t word) {
    hash ^= word * 0x9E3779B97F4A7C15ull;
    hash = (hash << 27) | (hash >> 37);
    return hash * 0xBF58476D1CE4E5B9ull + 0x94D049BB133111EBull;
}

}  // namespace

void PictureSignature::Begin() {
    _picture = {};
    _decorative = false;
}

void PictureSignature::AddBytes(const void* data, std::size_t size) {
    std::uint64_t& hash = _decorative ? _picture.decorative : _picture.still;
    const auto* bytes = static_cast<const unsigned char*>(data);
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes + i, 8);
        hash = Mix(hash, word);
    }
    if (i < size) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes + i, size - i);
        hash = Mix(hash, word ^ (static_cast<std::uint64_t>(size - i) << 56));
    }
}

}  // namespace engine
