/*
 * Answers from one taken flag per request, kept at the same index.
 */
#include "engine/shell/ScreenshotSchedule.hpp"

#include <algorithm>

namespace engine {

ScreenshotSchedule::ScreenshotSchedule(std::vector<ScreenshotRequest> requests)
    : _requests(std::move(requests)), _taken(_requests.size(), false) {}

bool ScreenshotSchedule::AnyDue(double seconds) const {
    // The slack matches TakeDue and absorbs rounding: ten steps of 0.1 sum to just under 1.0 yet
    // meet a request at 1.
    for (std::size_t i = 0; i < _requests.size(); ++i)
        if (!_taken[i] && seconds + 1e-9 >= _requests[i].seconds) return true;
    return false;
}

// A request whose write failed still counts as taken.
int ScreenshotSchedule::Missing() const { return static_cast<int>(std::count(_taken.begin(), _taken.end(), false)); }

}  // namespace engine
