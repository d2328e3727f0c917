/*
 * Splits "seconds:file" at the first colon, so "2.5:a.png" gives 2.5 and a.png, and returns
 * nullopt for a malformed spec.
 */
#include "engine/platform/PlayOptions.hpp"

#include <charconv>
#include <cmath>
#include <string>

namespace engine {

std::optional<ScreenshotRequest> ParseScreenshotRequest(std::string_view spec) {
    const std::size_t colon = spec.find(':');
    if (colon == std::string_view::npos || colon == 0 || colon + 1 >= spec.size()) return std::nullopt;
    const std::string seconds(spec.substr(0, colon));
    double value = 0.0;
    const auto [end, error] = std::from_chars(seconds.data(), seconds.data() + seconds.size(), value);
    // from_chars accepts "inf" and stops quietly before trailing text such as the s in "2s".
    if (error != std::errc() || end != seconds.data() + seconds.size() || !std::isfinite(value) || value < 0.0)
        return std::nullopt;
    return ScreenshotRequest{value, std::filesystem::path(std::string(spec.substr(colon + 1)))};
}

}  // namespace engine
