/*
 * Decides, call by call, whether a file step goes ahead, fails with an errno value or ends the
 * process. One process-wide Fault holds the plan: Arm and ArmFrom overwrite it, Check counts it
 * down. The environment is read once, ahead of the first Arm, Disarm or Check.
 */
#include "engine/storage/IoFaults.hpp"

#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdlib>
#include <string>

#include "engine/diagnostics/Log.hpp"

namespace engine {
namespace {

struct Fault {
    bool armed = false;
    IoFaults::Step step = IoFaults::Step::Write;
    int remaining = 0;  // calls of the step still to go before the fault
    int error = 0;
    bool sticky = false;
    std::string pathPart;
};

Fault& TheFault() {
    static Fault fault;
    return fault;
}

std::optional<IoFaults::Step> StepNamed(std::string_view name) {
    if (name == "open") return IoFaults::Step::Open;
    if (name == "read") return IoFaults::Step::Read;
    if (name == "write") return IoFaults::Step::Write;
    if (name == "sync") return IoFaults::Step::Sync;
    if (name == "rename") return IoFaults::Step::Rename;
    return std::nullopt;
}

std::optional<int> ErrorNamed(std::string_view name) {
    struct Named {
        std::string_view name;
        int value;
    };
    static constexpr Named known[] = {{"kill", IoFaults::Kill}, {"ENOSPC", ENOSPC}, {"EIO", EIO},
                                      {"EACCES", EACCES},       {"EINTR", EINTR},   {"EMFILE", EMFILE},
                                      {"EROFS", EROFS},         {"EFBIG", EFBIG},   {"EAGAIN", EAGAIN}};
    for (const Named& n : known)
        if (n.name == name) return n.value;
    return std::nullopt;
}

// The function-local static runs the lambda once. ArmFrom must not call this function, since that
// would re-enter the static's initialisation while it is still running.
void ArmFromEnvironmentOnce() {
    static const bool done = [] {
        if (const char* text = std::getenv("ROOTWARD_IO_FAULT"); text && *text && !IoFaults::ArmFrom(text))
            Log::Error(std::string("ROOTWARD_IO_FAULT not understood: ") + text);
        return true;
    }();
    (void)done;
}

}  // namespace

void IoFaults::Arm(Step step, int nth, int error, bool sticky, std::string pathPart) {
    ArmFromEnvironmentOnce();  // an explicit fault wins over the environment's, whatever the order
    TheFault() = {true, step, nth < 1 ? 1 : nth, error, sticky, std::move(pathPart)};
}

void IoFaults::Disarm() {
    // Uses up the environment's one reading, so a later Check cannot arm the fault again.
    ArmFromEnvironmentOnce();
    TheFault() = {};
}

bool IoFaults::ArmFrom(std::string_view text) {
    std::string pathPart;
    // The path part is cut off first, so it may hold colons itself. "write:2+:EIO@a:b" gives
    // pathPart "a:b", then step Write, nth 2, sticky and EIO.
    if (const auto at = text.find('@'); at != std::string_view::npos) {
        pathPart = std::string(text.substr(at + 1));
        text = text.substr(0, at);
    }
    const auto first = text.find(':');
    const auto second = first == std::string_view::npos ? first : text.find(':', first + 1);
    if (second == std::string_view::npos) return false;
    const auto step = StepNamed(text.substr(0, first));
    std::string_view count = text.substr(first + 1, second - first - 1);
    const bool sticky = !count.empty() && count.back() == '+';
    if (sticky) count.remove_suffix(1);
    int nth = 0;
    const auto [end, failed] = std::from_chars(count.data(), count.data() + count.size(), nth);
    const auto error = ErrorNamed(text.substr(second + 1));
    // The whole count must be a number: end stops at the x of "2x", and an empty or overflowing
    // count sets failed. TheFault is written only once all parts have passed.
    if (!step || !error || failed != std::errc() || end != count.data() + count.size() || nth < 1) return false;
    TheFault() = {true, *step, nth, *error, sticky, std::move(pathPart)};
    return true;
}

int IoFaults::Check(Step step, std::string_view path) {
    ArmFromEnvironmentOnce();
    Fault& fault = TheFault();
    if (!fault.armed || fault.step != step) return 0;
    // Calls on other paths return before the countdown and do not use it up.
    if (!fault.pathPart.empty() && path.find(fault.pathPart) == std::string_view::npos) return 0;
    // With nth 3, two matching calls take remaining from 3 to 1 and pass, and the third fails. It
    // then stays at 1, so a sticky fault hits each later match too.
    if (fault.remaining > 1) {
        --fault.remaining;
        return 0;
    }
    if (fault.error == Kill) ::kill(::getpid(), SIGKILL);
    if (!fault.sticky) fault.armed = false;
    return fault.error;
}

}  // namespace engine
