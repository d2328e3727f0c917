// CRC-32 of a byte string (the common reflected polynomial 0xEDB88320, as zip and PNG use), to tell
// whether bytes are the ones that were written.
#pragma once

#include <cstdint>
#include <span>

namespace engine {

class Crc32 {
public:
    static std::uint32_t Of(std::span<const std::uint8_t> bytes);
};

}  // namespace engine
