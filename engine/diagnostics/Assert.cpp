#include "engine/diagnostics/Assert.hpp"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace engine {

namespace {
std::atomic<AssertHandler> g_handler{PrintFailedAssert};
}  // namespace

AssertHandler SetAssertHandler(AssertHandler handler) {
    return g_handler.exchange(handler ? handler : PrintFailedAssert);
}

void PrintFailedAssert(const char* file, int line, const char* condition, const char* message) {
    // Straight to standard error: the log sink may be the very thing that is broken.
    std::fprintf(stderr, "%s:%d: assertion failed: %s (%s)\n", file, line, message, condition);
    std::fflush(stderr);
}

namespace detail {

void AssertionFailed(const char* file, int line, const char* condition, const char* message) {
    g_handler.load()(file, line, condition, message);
    std::abort();  // a handler that returns has only reported: the state is still not to be trusted
}

}  // namespace detail

}  // namespace engine
