// Runs code with an assert handler that throws instead of aborting, so a test can see which check a
// mistake trips and go on in the same process.
//
//   EXPECT_EQ(FailedAssert([&] { ground.GetDepth(-1); }), "Ground::GetDepth: no layer at this index");
#pragma once

#include <string>
#include <utility>

#include "engine/diagnostics/Assert.hpp"

namespace rw::test {

/// The message of the first check that fails while `code` runs, or "" when none does.
template <class Code>
std::string FailedAssert(Code&& code) {
    struct Fired {
        std::string message;
    };
    struct Restore {
        engine::AssertHandler previous;
        ~Restore() { engine::SetAssertHandler(previous); }
    } restore{
        engine::SetAssertHandler([](const char*, int, const char*, const char* message) { throw Fired{message}; })};
    try {
        std::forward<Code>(code)();
    } catch (const Fired& fired) {
        return fired.message;
    }
    return "";
}

}  // namespace rw::test
