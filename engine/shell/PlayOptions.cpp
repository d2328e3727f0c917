/*
 * Parses one screenshot argument strictly, giving nothing rather than a partial result.
 */
#include "engine/shell/PlayOptions.hpp"

#include <charconv>
#include <cmath>
#include <string>

namespace engine {

std::optional<ScreenshotRequest> ParseScreenshotRequest(std::string_view text) {
    const std::size_t colon = text.find(':');
    // For "5:" the colon is at 1 and the size is 2, so the empty file name is refused.
    if (colon == std::string_view::npos || colon == 0 || colon + 1 >= text.size()) return std::nullopt;
    const std::string seconds(text.substr(0, colon));
    double value = 0.0;
    const auto [end, error] = std::from_chars(seconds.data(), seconds.data() + seconds.size(), value);
    // from_chars stops at the first character it cannot use, so "2.5s" shows up as `end` falling
    // short; it also accepts "inf" and "nan", hence isfinite.
    if (error != std::errc() || end != seconds.data() + seconds.size() || !std::isfinite(value) || value < 0.0)
        return std::nullopt;
    return ScreenshotRequest{value, std::filesystem::path(std::string(text.substr(colon + 1)))};
}

}  // namespace engine
