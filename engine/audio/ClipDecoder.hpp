// Turns sound files into clips: RIFF WAV (PCM, 8 or 16 bit, mono or stereo) and Ogg Vorbis.
// Outside bytes are untrusted: every size is checked against what is really there and against the
// limits below before anything is allocated, and a refusal says which file and what is wrong.
// Vorbis data reaches the decoder only as whole Ogg pages with correct checksums, so a damaged or
// cut file is refused before the decoder, which trusts the stream's own headers, reads it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "engine/audio/AudioClip.hpp"

namespace engine {

struct ClipDecodeResult {
    ClipRef clip;       ///< empty when decoding failed
    std::string error;  ///< "<file or clip name>: <what is wrong>"; empty on success

    explicit operator bool() const { return clip != nullptr; }
};

class ClipDecoder {
public:
    /// Longest clip accepted, in seconds at the clip's own rate.
    static constexpr double kMaxSeconds = 600.0;
    /// Sample rates accepted, in frames per second.
    static constexpr int kMinSampleRate = 1000;
    static constexpr int kMaxSampleRate = 96000;
    /// Largest file read: ten minutes of 48 kHz 16-bit stereo WAV fit.
    static constexpr std::size_t kMaxFileBytes = 128u * 1024u * 1024u;

    /// Decodes a whole file held in memory; the format is told by its magic bytes. `name` becomes
    /// the clip's name and starts every error message.
    static ClipDecodeResult DecodeBytes(std::span<const std::uint8_t> bytes, std::string_view name);
    /// Reads and decodes a file; the clip is named after the file name without extension and
    /// errors start with the path.
    static ClipDecodeResult DecodeFile(const std::filesystem::path& path);

private:
    static ClipDecodeResult Decode(std::span<const std::uint8_t> bytes, const std::string& name,
                                   const std::string& label);
    static ClipDecodeResult DecodeWav(std::span<const std::uint8_t> bytes, const std::string& name,
                                      const std::string& label);
    static ClipDecodeResult DecodeVorbis(std::span<const std::uint8_t> bytes, const std::string& name,
                                         const std::string& label);
};

}  // namespace engine
