// Heap allocations made so far, counted by a replacement of the global operator new that every
// binary linking the engine gets (engine/diagnostics/AllocationCounter.cpp): the benchmarks, the tests and
// `rootward play --stats` use it to show that steady frames allocate nothing.
//
// Builds with AddressSanitizer keep the sanitizer's own allocator, and the browser build the
// runtime's: there nothing is counted and AllocationsCounted() says so. Counting is on from the
// start; the game binary switches it off unless statistics are asked for, and then an allocation
// costs one look at a flag and nothing else.
#pragma once

#include <cstdint>

namespace engine {

/// True when allocations are being counted: the build counts them (not under sanitizers, not in
/// the browser) and counting is on.
bool AllocationsCounted();
/// Switches counting on or off for the whole process (on at start). Counts stand still while off.
void CountAllocations(bool on);
/// Every operator new of the process so far, on all threads (0 when not counted).
std::uint64_t AllocationCount();
/// The operator news of the calling thread so far (0 when not counted).
std::uint64_t ThreadAllocationCount();
/// Those among them that a library called, not the program or the C++ standard library (a GL
/// driver compiling shaders, the audio library): not the game's to remove.
std::uint64_t ThreadLibraryAllocationCount();

}  // namespace engine
