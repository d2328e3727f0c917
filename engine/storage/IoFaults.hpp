// Fault injection for the player-data file code: the n-th open, read, write, sync or rename that
// AtomicFile makes can fail with a chosen error or kill the process on the spot, so tests can check
// what survives a crash or an I/O error at every step. Disarmed, each check is one comparison.
//
// From outside the process: ROOTWARD_IO_FAULT="<step>:<n>:<what>", read at the first check, where
// <step> is open, read, write, sync or rename, <n> counts that step's calls from 1 (a trailing "+" keeps
// failing every later call too, like a full disk), and <what> is "kill" (SIGKILL) or an errno name
// (ENOSPC, EIO, EACCES, EINTR, EMFILE, EROFS, EFBIG, EAGAIN). "@<text>" at the end counts only the
// calls on files whose path contains <text> ("open:1:EIO@player_rootprogress").
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

class IoFaults {
public:
    enum class Step { Open, Read, Write, Sync, Rename };
    static constexpr int Kill = -1;  ///< the `error` that kills the process instead of failing the call

    /// The `nth` call of `step` from now fails with `error` (an errno value) or, with Kill, never returns.
    /// `sticky`: that call and every later one of the step fail. A non-empty `pathPart` counts only calls
    /// on paths that contain it.
    static void Arm(Step step, int nth, int error, bool sticky = false, std::string pathPart = {});
    static void Disarm();
    /// Arms from the text of ROOTWARD_IO_FAULT; false (and nothing armed) when it does not parse.
    static bool ArmFrom(std::string_view text);

    /// Called before each step on `path`: 0 to go on, else the errno the step fails with. Counts the call.
    static int Check(Step step, std::string_view path);
};

}  // namespace engine
