#include "engine/Assert.hpp"

#include <cstdio>
#include <cstdlib>

namespace engine::detail {

void AssertionFailed(const char* file, int line, const char* condition, const char* message) {
    // Straight to standard error: the log sink may be the very thing that is broken.
    std::fprintf(stderr, "%s:%d: assertion failed: %s (%s)\n", file, line, message, condition);
    std::fflush(stderr);
    std::abort();
}

}  // namespace engine::detail
