/*
 * Builds the whole WAV image in memory, then puts it on disk through a temporary file that takes
 * the target's place only after it was written, flushed and closed. ByteWriter fills a buffer that
 * Encode has already sized, so the sequence of fields and that size must change together. Until
 * the rename, a failure leaves whatever was at the target path untouched.
 */
#include "engine/audio/WavWriter.hpp"

#include <cstdio>
#include <system_error>

namespace engine {
namespace {

/// Writes little-endian fields into a buffer sized in advance.
class ByteWriter {
public:
    explicit ByteWriter(std::vector<std::uint8_t>& out) : _out(out) {}
    // Stores the low 16 bits, low byte first: 0x1234 becomes 34 12. The buffer must already have
    // room, since nothing here grows it.
    void U16(std::uint32_t v) {
        _out[_at++] = static_cast<std::uint8_t>(v & 0xFF);
        _out[_at++] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
    }
    void U32(std::uint32_t v) {
        U16(v & 0xFFFF);
        U16(v >> 16);
    }
    void Tag(const char* tag) {
        for (int i = 0; i < 4; ++i) _out[_at++] = static_cast<std::uint8_t>(tag[i]);
    }

private:
    std::vector<std::uint8_t>& _out;
    std::size_t _at = 0;
};

}  // namespace

std::vector<std::uint8_t> WavWriter::Encode(const AudioClip& clip) {
    const auto channels = static_cast<std::uint32_t>(clip.Channels());
    const auto rate = static_cast<std::uint32_t>(clip.SampleRate());
    const auto dataBytes = static_cast<std::uint32_t>(clip.Samples().size() * 2);
    // 44 header bytes: 12 for RIFF, size and WAVE, 24 for the fmt chunk with its own header, 8 for
    // the data chunk's header.
    std::vector<std::uint8_t> out(44 + static_cast<std::size_t>(dataBytes));
    ByteWriter w(out);
    w.Tag("RIFF");
    // The RIFF size leaves out its own tag and size field, hence 44 - 8 = 36; 100 samples give 200
    // data bytes and 236 here.
    w.U32(36 + dataBytes);
    w.Tag("WAVE");
    w.Tag("fmt ");
    w.U32(16);
    w.U16(1);  // PCM
    w.U16(channels);
    w.U32(rate);
    w.U32(rate * channels * 2);
    w.U16(channels * 2);
    w.U16(16);
    w.Tag("data");
    w.U32(dataBytes);
    for (std::int16_t s : clip.Samples()) w.U16(static_cast<std::uint16_t>(s));
    return out;
}

bool WavWriter::WriteFile(const std::filesystem::path& path, const AudioClip& clip, std::string& error) {
    const std::vector<std::uint8_t> bytes = Encode(clip);
    std::filesystem::path temp = path;
    temp += ".tmp";
    std::FILE* file = std::fopen(temp.string().c_str(), "wb");
    if (!file) {
        error = path.string() + ": cannot create " + temp.string();
        return false;
    }
    // Three separate statements, so the file is closed even after a failed write; it has to be
    // closed before the temporary is removed or renamed, which Windows may refuse for an open
    // file.
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    const bool flushed = std::fflush(file) == 0;
    const bool closed = std::fclose(file) == 0;
    if (!written || !flushed || !closed) {
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
        error = path.string() + ": write failed";
        return false;
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
        error = path.string() + ": cannot replace: " + ec.message();
        return false;
    }
    return true;
}

}  // namespace engine
