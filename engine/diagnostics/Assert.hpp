// Checks for programmer mistakes (never for bad outside data, which is refused where it is loaded).
//
//   RW_ASSERT(index < size, "tab index past the last tab");
//
// On in every build, release and the browser included: a game that stops with the mistake named
// beats one that runs on with its state corrupted. A check costs one comparison, so one may sit on a
// frame path; it must still have no side effect the game relies on.
//
// A failed check goes to the assert handler, then the program aborts. The default handler prints
// "file:line: assertion failed: message (condition)" to standard error; the browser's also writes it
// to the page's console. A handler that throws unwinds instead of aborting, which is how a test
// checks that a mistake is caught without a death test.
#pragma once

namespace engine {

using AssertHandler = void (*)(const char* file, int line, const char* condition, const char* message);

/// Installs `handler` (nullptr: the default) and returns the one it replaces.
AssertHandler SetAssertHandler(AssertHandler handler);

/// The default handler: the failed check on standard error, flushed.
void PrintFailedAssert(const char* file, int line, const char* condition, const char* message);

namespace detail {
[[noreturn]] void AssertionFailed(const char* file, int line, const char* condition, const char* message);
}  // namespace detail

}  // namespace engine

#define RW_ASSERT(condition, message)                  \
    (__builtin_expect(static_cast<bool>(condition), 1) \
         ? static_cast<void>(0)                        \
         : ::engine::detail::AssertionFailed(__FILE__, __LINE__, #condition, message))
