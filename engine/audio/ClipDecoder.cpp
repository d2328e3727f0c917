/*
 * Turns the bytes of a WAV or Ogg Vorbis file into an AudioClip of 16-bit samples, or into an
 * error text prefixed with a label. Both public entry points end in Decode, which picks the format
 * from the leading bytes rather than the file extension. The WAV path walks the chunks itself; the
 * Vorbis path verifies every Ogg page before handing the stream to stb_vorbis. Layout and length
 * limits are shared by both paths. The helpers return an empty string for success and the reason
 * otherwise.
 */
#include "engine/audio/ClipDecoder.hpp"

#include <array>
#include <cstring>
#include <fstream>
#include <memory>
#include <system_error>
#include <vector>

// The implementation is compiled into the system's libstb; this include brings the declarations only.
#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace engine {
namespace {

constexpr std::uint16_t kWaveFormatPcm = 1;
constexpr std::uint16_t kWaveFormatExtensible = 0xFFFE;

// Assembles little-endian values byte by byte, so neither the host's byte order nor the alignment
// of `p` matters: 0x10 0x27 reads as 0x2710 = 10000.
std::uint16_t ReadU16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

std::uint32_t ReadU32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

bool HasTag(std::span<const std::uint8_t> bytes, std::size_t at, const char* tag) {
    // The size test comes first, so input too short to hold the tag is simply no match.
    return bytes.size() >= at + 4 && std::memcmp(bytes.data() + at, tag, 4) == 0;
}

/// A chunk id fit for an error message: unprintable bytes become '?'.
std::string PrintableTag(const std::uint8_t* p) {
    // DecodeWav also compares the result with chunk names. Spaces count as printable, so "fmt "
    // survives intact, and a replaced byte can never produce a match because neither "fmt " nor
    // "data" contains '?'.
    std::string tag(4, '?');
    for (int i = 0; i < 4; ++i)
        if (p[i] >= 0x20 && p[i] < 0x7F) tag[static_cast<std::size_t>(i)] = static_cast<char>(p[i]);
    return tag;
}

// A failed result carries a null clip; a successful one carries an empty error.
ClipDecodeResult Fail(const std::string& label, const std::string& what) { return {nullptr, label + ": " + what}; }

// The limit is in seconds, so the number of frames allowed grows with the sample rate.
std::uint64_t MaxFrames(int sampleRate) { return static_cast<std::uint64_t>(ClipDecoder::kMaxSeconds * sampleRate); }

// The rate is taken as long long so that an unsigned 32-bit header value above the int range is
// compared as it is instead of turning negative. Callers narrow it to int only after this check.
std::string CheckLayout(int channels, long long sampleRate) {
    if (channels != 1 && channels != 2)
        return "unsupported channel count " + std::to_string(channels) + " (mono or stereo only)";
    if (sampleRate < ClipDecoder::kMinSampleRate || sampleRate > ClipDecoder::kMaxSampleRate)
        return "unsupported sample rate " + std::to_string(sampleRate) + " Hz";
    return {};
}

std::string TooLong(std::uint64_t frames, int sampleRate) {
    return "too long: " + std::to_string(frames / static_cast<std::uint64_t>(sampleRate)) + " s, at most " +
           std::to_string(static_cast<int>(ClipDecoder::kMaxSeconds)) + " s allowed";
}

struct WavFormat {
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    int blockAlign = 0;
};

std::string ParseFmt(const std::uint8_t* body, std::uint32_t size, WavFormat& format) {
    // The fields read below end at offset 16: the sample size takes bytes 14 and 15.
    if (size < 16) return "fmt chunk too short (" + std::to_string(size) + " bytes)";
    std::uint16_t tag = ReadU16(body);
    if (tag == kWaveFormatExtensible) {
        // The real format is the first two bytes of the sub-format GUID at offset 24.
        if (size < 40) return "extensible fmt chunk too short (" + std::to_string(size) + " bytes)";
        tag = ReadU16(body + 24);
    }
    if (tag != kWaveFormatPcm) return "unsupported sample format " + std::to_string(tag) + " (PCM only)";
    format.channels = ReadU16(body + 2);
    std::uint32_t rate = ReadU32(body + 4);
    format.blockAlign = ReadU16(body + 12);
    format.bitsPerSample = ReadU16(body + 14);
    if (std::string bad = CheckLayout(format.channels, rate); !bad.empty()) return bad;
    format.sampleRate = static_cast<int>(rate);
    if (format.bitsPerSample != 8 && format.bitsPerSample != 16)
        return "unsupported sample size " + std::to_string(format.bitsPerSample) + " bits (8 or 16 only)";
    // Stereo at 16 bits must declare 2 * 16 / 8 = 4 bytes per frame. Since channels and sample
    // size are already checked, a match also means the value is not zero, which DecodeWav relies
    // on when dividing by it.
    if (format.blockAlign != format.channels * format.bitsPerSample / 8)
        return "inconsistent block size " + std::to_string(format.blockAlign);
    return {};
}

// `data` must hold sampleCount * bitsPerSample / 8 bytes; nothing is checked here. In 8-bit input
// 0 becomes -32768, 128 becomes 0 and 255 becomes 32512.
std::vector<std::int16_t> ConvertPcm(const std::uint8_t* data, std::size_t sampleCount, int bitsPerSample) {
    std::vector<std::int16_t> samples(sampleCount);
    if (bitsPerSample == 8) {
        // 8-bit WAV samples are unsigned around 128.
        for (std::size_t i = 0; i < sampleCount; ++i)
            samples[i] = static_cast<std::int16_t>((static_cast<int>(data[i]) - 128) * 256);
    } else {
        // The cast reinterprets the 16 bits as signed, so 0xFFFF becomes -1.
        for (std::size_t i = 0; i < sampleCount; ++i) samples[i] = static_cast<std::int16_t>(ReadU16(data + 2 * i));
    }
    return samples;
}

/// The Ogg page checksum: CRC-32 with polynomial 0x04C11DB7, not reflected, starting at 0.
std::uint32_t OggCrc(const std::uint8_t* data, std::size_t size, std::size_t crcAt) {
    // Built once on first use. Entry i is the remainder left by feeding the byte i through eight
    // shift steps, so the loop below can handle a whole byte per lookup.
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t r = i << 24;
            for (int j = 0; j < 8; ++j) r = (r << 1) ^ ((r & 0x80000000u) ? 0x04C11DB7u : 0u);
            t[i] = r;
        }
        return t;
    }();
    std::uint32_t crc = 0;
    for (std::size_t i = 0; i < size; ++i) {
        // The checksum field itself counts as zeros.
        const std::uint8_t byte = (i >= crcAt && i < crcAt + 4) ? 0 : data[i];
        // The top byte of the running value, combined with the next input byte, selects the table
        // entry; the other three bytes move up.
        crc = (crc << 8) ^ table[((crc >> 24) ^ byte) & 0xFF];
    }
    return crc;
}

/// Empty when `bytes` is a run of whole Ogg pages with correct checksums, else what is wrong.
std::string CheckOggPages(std::span<const std::uint8_t> bytes) {
    constexpr std::size_t kHeaderBytes = 27;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        const std::size_t left = bytes.size() - pos;
        const std::string where = " at byte " + std::to_string(pos);
        if (left < kHeaderBytes) return "truncated Ogg page" + where;
        if (!HasTag(bytes, pos, "OggS")) return "broken Ogg page" + where;
        if (bytes[pos + 4] != 0) return "unsupported Ogg version" + where;
        const std::size_t segments = bytes[pos + 26];
        // The segment table has to be present before its entries are read for the page length.
        if (left < kHeaderBytes + segments) return "truncated Ogg page" + where;
        std::size_t pageBytes = kHeaderBytes + segments;
        // Each table entry is the length of one segment. With two segments of 255 and 10 bytes the
        // page is 27 + 2 + 265 = 294 bytes long.
        for (std::size_t i = 0; i < segments; ++i) pageBytes += bytes[pos + kHeaderBytes + i];
        if (left < pageBytes) return "truncated Ogg page" + where;
        if (OggCrc(bytes.data() + pos, pageBytes, 22) != ReadU32(bytes.data() + pos + 22))
            return "damaged Ogg page (checksum mismatch)" + where;
        // Pages must follow each other without gaps, so stray bytes between or after them are
        // reported as a broken or truncated page.
        pos += pageBytes;
    }
    return {};
}

// Lets unique_ptr close the decoder on every return path of DecodeVorbis.
struct VorbisCloser {
    void operator()(stb_vorbis* v) const { stb_vorbis_close(v); }
};

}  // namespace

ClipDecodeResult ClipDecoder::DecodeBytes(std::span<const std::uint8_t> bytes, std::string_view name) {
    // In-memory data has no path, so the name serves both as the clip's key and as the label in
    // error messages.
    std::string clipName(name);
    return Decode(bytes, clipName, clipName);
}

ClipDecodeResult ClipDecoder::DecodeFile(const std::filesystem::path& path) {
    const std::string label = path.string();
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) return Fail(label, "cannot read: " + ec.message());
    // Refused before the buffer is allocated, so an oversized file costs no memory.
    if (size > kMaxFileBytes)
        return Fail(label, "file too large (" + std::to_string(size) + " bytes, at most " +
                               std::to_string(kMaxFileBytes) + ")");
    std::ifstream in(path, std::ios::binary);
    if (!in) return Fail(label, "cannot open");
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Catches a file that shrank after its size was taken, as well as a read error.
    if (static_cast<std::uintmax_t>(in.gcount()) != size) return Fail(label, "read failed");
    // The clip is keyed by the bare file name, "tap" for "sounds/tap.wav", while errors show the
    // full path.
    return Decode(bytes, path.stem().string(), label);
}

ClipDecodeResult ClipDecoder::Decode(std::span<const std::uint8_t> bytes, const std::string& name,
                                     const std::string& label) {
    // DecodeBytes arrives here without a size check of its own, so the limit is applied again.
    if (bytes.size() > kMaxFileBytes) return Fail(label, "file too large");
    if (HasTag(bytes, 0, "RIFF") && HasTag(bytes, 8, "WAVE")) return DecodeWav(bytes, name, label);
    if (HasTag(bytes, 0, "OggS")) return DecodeVorbis(bytes, name, label);
    return Fail(label, "not a WAV or Ogg Vorbis file");
}

ClipDecodeResult ClipDecoder::DecodeWav(std::span<const std::uint8_t> bytes, const std::string& name,
                                        const std::string& label) {
    const std::uint8_t* data = bytes.data();
    const std::size_t size = bytes.size();
    WavFormat format;
    bool haveFormat = false;
    // Chunks start after "RIFF", the 4-byte overall size and "WAVE". The overall size is not
    // consulted; the real number of bytes sets the end.
    std::size_t pos = 12;
    // Fewer than 8 remaining bytes cannot hold a chunk header and are ignored. The condition also
    // keeps the subtraction for `present` from wrapping around.
    while (pos + 8 <= size) {
        const std::string tag = PrintableTag(data + pos);
        const std::uint32_t chunkSize = ReadU32(data + pos + 4);
        const std::size_t body = pos + 8;
        const std::size_t present = size - body;
        if (tag == "fmt ") {
            if (chunkSize > present) return Fail(label, "truncated fmt chunk");
            if (std::string bad = ParseFmt(data + body, chunkSize, format); !bad.empty()) return Fail(label, bad);
            haveFormat = true;
        } else if (tag == "data") {
            // The frame size and rate used below come from the fmt chunk, so the order of the two
            // chunks matters.
            if (!haveFormat) return Fail(label, "data chunk before fmt chunk");
            // Length is checked before presence so a huge declared size is refused as such.
            const std::uint64_t frames = chunkSize / static_cast<std::uint32_t>(format.blockAlign);
            if (frames > MaxFrames(format.sampleRate)) return Fail(label, TooLong(frames, format.sampleRate));
            if (chunkSize > present)
                return Fail(label, "truncated data chunk (declares " + std::to_string(chunkSize) + " bytes, " +
                                       std::to_string(present) + " present)");
            if (frames == 0) return Fail(label, "no samples");
            // Counted from whole frames, so an incomplete last frame is dropped: 10 bytes at 4
            // bytes per frame give 2 frames.
            const std::size_t sampleCount =
                static_cast<std::size_t>(frames) * static_cast<std::size_t>(format.channels);
            auto samples = ConvertPcm(data + body, sampleCount, format.bitsPerSample);
            return {std::make_shared<const AudioClip>(name, format.sampleRate, format.channels, std::move(samples)),
                    {}};
        } else if (chunkSize > present) {
            return Fail(label, "truncated '" + tag + "' chunk");
        }
        // Chunks are padded to an even length.
        pos = body + chunkSize + (chunkSize & 1u);
    }
    // Reached when the chunks run out, since the first data chunk always ends the walk with a clip
    // or an error.
    return Fail(label, haveFormat ? "no data chunk" : "no fmt chunk");
}

ClipDecodeResult ClipDecoder::DecodeVorbis(std::span<const std::uint8_t> bytes, const std::string& name,
                                           const std::string& label) {
    // The decoder trusts what the stream's headers declare; whole pages with good checksums are
    // the guard against damaged files reaching it.
    if (std::string bad = CheckOggPages(bytes); !bad.empty()) return Fail(label, bad);
    int error = 0;
    std::unique_ptr<stb_vorbis, VorbisCloser> vorbis(
        stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &error, nullptr));
    if (!vorbis) return Fail(label, "not a valid Ogg Vorbis stream (decoder error " + std::to_string(error) + ")");
    const stb_vorbis_info info = stb_vorbis_get_info(vorbis.get());
    // Checked before the rate is narrowed and before it serves as a divisor in TooLong.
    if (std::string bad = CheckLayout(info.channels, info.sample_rate); !bad.empty()) return Fail(label, bad);
    const int sampleRate = static_cast<int>(info.sample_rate);
    const int channels = info.channels;
    const std::uint64_t maxFrames = MaxFrames(sampleRate);
    // The declared length comes from the last page and may lie, so it only serves to refuse early;
    // the decoded length is bounded on its own below.
    const std::uint64_t declared = stb_vorbis_stream_length_in_samples(vorbis.get());
    if (declared > maxFrames) return Fail(label, TooLong(declared, sampleRate));

    std::vector<std::int16_t> samples;
    std::int16_t block[4096];
    std::uint64_t frames = 0;
    for (;;) {
        // The size argument counts shorts across all channels, while the result counts frames per
        // channel: a stereo call fills at most 2048 frames, which is 4096 shorts.
        const int got = stb_vorbis_get_samples_short_interleaved(vorbis.get(), channels, block, 4096);
        if (got <= 0) break;
        frames += static_cast<std::uint64_t>(got);
        // Tested before the block is appended, so the collected samples never exceed the limit
        // whatever length the stream declared.
        if (frames > maxFrames) return Fail(label, TooLong(frames, sampleRate));
        samples.insert(samples.end(), block, block + static_cast<std::ptrdiff_t>(got) * channels);
    }
    if (frames == 0) return Fail(label, "no samples");
    return {std::make_shared<const AudioClip>(name, sampleRate, channels, std::move(samples)), {}};
}

}  // namespace engine
