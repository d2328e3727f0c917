// PNG files of rendered pixels, written atomically (a temporary file renamed into place). Only RGB
// is kept: a window has no alpha while an offscreen buffer does, so screenshots compare the same
// either way.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

/// Writes RGBA `pixels` (top row first) as an RGB PNG; false with the reason in `error`.
bool WritePng(const std::filesystem::path& file, const std::vector<std::uint8_t>& rgba, int width, int height,
              std::string& error);

}  // namespace engine
