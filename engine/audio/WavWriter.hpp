// Writes clips as 16-bit PCM RIFF WAV, the format the content's sounds ship in.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.hpp"

namespace engine {

class WavWriter {
public:
    /// The complete file: RIFF header, a 16-byte PCM fmt chunk and the data chunk.
    static std::vector<std::uint8_t> Encode(const AudioClip& clip);
    /// Writes atomically (temporary file beside `path`, flushed, then renamed over it), so a crash
    /// never leaves half a file. Returns false with `error` set ("<path>: <reason>") on failure.
    static bool WriteFile(const std::filesystem::path& path, const AudioClip& clip, std::string& error);
};

}  // namespace engine
