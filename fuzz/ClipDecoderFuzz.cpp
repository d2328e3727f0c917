// Feeds arbitrary bytes to the sound clip decoder: it must refuse or decode, never crash, and a
// decoded clip must be self-consistent. Seeds worth starting from: content/sounds/*.wav and
// tests/data/audio/*.ogg.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "engine/audio/ClipDecoder.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto result = engine::ClipDecoder::DecodeBytes(std::span<const std::uint8_t>(data, size), "fuzz");
    if (result) {
        const engine::AudioClip& clip = *result.clip;
        if (clip.FrameCount() == 0 || clip.Duration() > engine::ClipDecoder::kMaxSeconds) std::abort();
        if (clip.Samples().size() != clip.FrameCount() * static_cast<std::size_t>(clip.Channels())) std::abort();
    } else if (result.error.empty()) {
        std::abort();  // a refusal must say why
    }
    return 0;
}
