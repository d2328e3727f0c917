// The benchmark binary's entry point: every bench/*.cpp registers its benchmarks, this runs them.
#include <benchmark/benchmark.h>

BENCHMARK_MAIN();
