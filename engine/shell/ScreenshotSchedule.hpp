// Which of the requested screenshots are due: each is taken once, by the first frame at or after
// its time, and a run that ends before a request's time reports it missing.
#pragma once

#include <cstddef>
#include <filesystem>
#include <vector>

#include "engine/shell/PlayOptions.hpp"

namespace engine {

class ScreenshotSchedule {
public:
    explicit ScreenshotSchedule(std::vector<ScreenshotRequest> requests);

    /// Calls `take(request)` for every request due at `seconds` and not taken yet; `take` returns
    /// whether the file was written.
    template <class Take>
    void TakeDue(double seconds, Take&& take) {
        for (std::size_t i = 0; i < _requests.size(); ++i) {
            if (_taken[i] || seconds + 1e-9 < _requests[i].seconds) continue;
            _taken[i] = true;
            if (take(_requests[i]))
                ++_written;
            else
                _failed = true;
        }
    }
    /// Whether TakeDue at `seconds` would take one.
    bool AnyDue(double seconds) const;
    /// Requests whose time never came.
    int Missing() const;
    int Written() const { return _written; }
    bool Failed() const { return _failed; }

private:
    std::vector<ScreenshotRequest> _requests;
    std::vector<bool> _taken;
    int _written = 0;
    bool _failed = false;
};

}  // namespace engine
