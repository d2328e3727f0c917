// Heap allocations made by this process so far, counted by the replaced global operator new of
// the benchmark binary (bench/AllocationCounter.cpp).
#pragma once

#include <cstdint>

namespace rw::bench {
std::uint64_t AllocationCount();
}
