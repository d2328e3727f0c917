// Checks for programmer mistakes (never for bad outside data, which is refused where it is loaded).
//
//   RW_ASSERT(index < size, "tab index past the last tab");
//
// On in debug and sanitizer builds: a failed check prints the file, the line, the condition and the
// message to standard error and aborts. Release builds (NDEBUG) compile it away, condition and all,
// so a check must have no side effect the game relies on.
#pragma once

namespace engine::detail {
[[noreturn]] void AssertionFailed(const char* file, int line, const char* condition, const char* message);
}  // namespace engine::detail

#ifdef NDEBUG
#define RW_ASSERT(condition, message) static_cast<void>(0)
#else
#define RW_ASSERT(condition, message) \
    ((condition) ? static_cast<void>(0) : ::engine::detail::AssertionFailed(__FILE__, __LINE__, #condition, message))
#endif
