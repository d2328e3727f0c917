/*
 * Sizes one flag per request; Missing counts the flags still unset, so a failed write is not
 * missing.
 */
#include "engine/app/ScreenshotSchedule.hpp"

#include <algorithm>

namespace engine {

ScreenshotSchedule::ScreenshotSchedule(std::vector<ScreenshotRequest> requests)
    : _requests(std::move(requests)), _taken(_requests.size(), false) {}

int ScreenshotSchedule::Missing() const {
    return static_cast<int>(std::count(_taken.begin(), _taken.end(), false));
}

}  // namespace engine
