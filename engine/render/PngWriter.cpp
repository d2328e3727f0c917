/*
 * Drops the alpha from an RGBA buffer, encodes the rest as a PNG in memory and only then hands the
 * bytes to AtomicFile, so a failed encoding never touches the target file.
 */
#include "engine/render/PngWriter.hpp"

#include <stb/stb_image_write.h>

#include "engine/storage/AtomicFile.hpp"

namespace engine {

namespace {

// Encoder callback: `context` is the output vector, and appending keeps the result right however
// many pieces arrive.
void AppendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

bool WritePng(const std::filesystem::path& file, const std::vector<std::uint8_t>& rgba, int width, int height,
              std::string& error) {
    // The sides are checked first, because a negative one cast to size_t would become huge. A 2 x
    // 2 picture must hold exactly 16 bytes.
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        error = "no pixels to write";
        return false;
    }
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
    for (std::size_t i = 0, j = 0; i < rgba.size(); i += 4, j += 3) {
        rgb[j] = rgba[i];
        rgb[j + 1] = rgba[i + 1];
        rgb[j + 2] = rgba[i + 2];
    }
    std::vector<std::uint8_t> png;
    // The last argument is the row stride: three bytes per pixel, rows packed without padding.
    if (!stbi_write_png_to_func(AppendBytes, &png, width, height, 3, rgb.data(), width * 3) || png.empty()) {
        error = "cannot encode the PNG";
        return false;
    }
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    const auto result = AtomicFile::Write(file, png);
    if (!result.ok) error = result.error;
    return result.ok;
}

}  // namespace engine
