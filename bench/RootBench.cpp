// Per-frame cost of the roots: a world with many growing side roots, one ribbon stretch and one
// ribbon key point on long lines, and heap allocations per steady-state frame.
//
//   cmake --preset release && cmake --build --preset release --target rootward_bench
//   build/release/rootward_bench --benchmark_filter='Root|Ribbon'
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/content/Content.hpp"
#include "engine/content/TemplateLibrary.hpp"
#include "engine/diagnostics/AllocationCounter.hpp"
#include "game/root/GrowRoot.hpp"
#include "game/root/GrowingLine2D.hpp"
#include "game/root/SubRoot.hpp"
#include "tests/support/EngineHarness.hpp"
#include "tests/support/RootWorld.hpp"
#include "utils/AudioManager.hpp"
#include "utils/Random.hpp"

namespace rw::bench {
namespace {

using engine::AllocationCount;
using engine::Vec2;
using engine::Vec3;

void BM_RootWorldFrame(benchmark::State& state) {
    test::GrowingRootsWorld world(static_cast<int>(state.range(0)));
    const std::uint64_t before = AllocationCount();
    for (auto _ : state) world.Frame();
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(AllocationCount() - before) / static_cast<double>(state.iterations()));
}
// 1500 frames (30 s) per world: the side roots grow all the time.
BENCHMARK(BM_RootWorldFrame)->Arg(0)->Arg(50)->Arg(200)->Arg(500)->Iterations(1500)->Unit(benchmark::kMicrosecond);

// Allocations of steady frames only: 1500 frames of the world with 200 side roots, counting the
// frames that allocated at all.
void BM_RootSteadyFrameAllocations(benchmark::State& state) {
    test::GrowingRootsWorld world(200);
    std::uint64_t total = 0;
    int allocatingFrames = 0;
    int frames = 0;
    for (auto _ : state) {
        for (int i = 0; i < 1500; ++i) {
            const std::uint64_t before = AllocationCount();
            world.Frame();
            const std::uint64_t made = AllocationCount() - before;
            total += made;
            allocatingFrames += made > 0 ? 1 : 0;
            ++frames;
        }
    }
    state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(total) / frames);
    state.counters["allocating_frames_%"] = benchmark::Counter(100.0 * allocatingFrames / frames);
}
BENCHMARK(BM_RootSteadyFrameAllocations)->Iterations(1)->Unit(benchmark::kMillisecond);

// ---- the ribbon alone ----

// Key points at turns of 20° once 0.5 away and always 1 away.
const char* kLine = R"({"name": "Line", "components": [{"type": "MeshRenderer"},
    {"type": "GrowingLine2D", "settings": {"_minAngle": 20, "_minDistance": 0.5, "_maxDistance": 1}}]})";

class Line {
public:
    explicit Line(int keyPoints) {
        test::RegisterRootTestComponents();
        const auto& proto = engine::TemplateLibrary::Instance().Add("bench_line", engine::Json::parse(kLine));
        _object = _harness.Scene().Instantiate(proto);
        _line = _object->GetComponent<GrowingLine2D>();
        // A gentle zigzag, one key point per step.
        for (int i = 0; _line->PointCount() < keyPoints; ++i) _line->Grow({0.3f * (i % 2 ? 1.0f : -1.0f), -1.0f});
    }
    GrowingLine2D& Get() { return *_line; }

private:
    test::EngineHarness _harness;
    engine::GameObject* _object = nullptr;
    GrowingLine2D* _line = nullptr;
};

void BM_RibbonStretch(benchmark::State& state) {
    Line line(static_cast<int>(state.range(0)));
    GrowingLine2D& l = line.Get();
    const int points = l.PointCount();
    float sign = 1.0f;
    const std::uint64_t before = AllocationCount();
    for (auto _ : state) {
        l.Grow({0.0f, -0.01f * sign});  // back and forth near the last key point: never a new one
        sign = -sign;
    }
    if (l.PointCount() != points) state.SkipWithError("a stretch added a key point");
    state.counters["allocs_per_step"] =
        benchmark::Counter(static_cast<double>(AllocationCount() - before) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_RibbonStretch)->Arg(100)->Arg(1000)->Arg(10000);

void BM_RibbonKeyPoint(benchmark::State& state) {
    const int start = static_cast<int>(state.range(0));
    const int chunk = std::min(start / 2, 1000);  // measured from `start` to `start + chunk` key points
    auto line = std::make_unique<Line>(start);
    std::uint64_t allocations = 0;
    int added = 0;
    for (auto _ : state) {
        const std::uint64_t before = AllocationCount();
        line->Get().Grow({0.3f * (added % 2 ? 1.0f : -1.0f), -1.0f});
        allocations += AllocationCount() - before;
        if (++added % chunk == 0) {
            state.PauseTiming();
            line.reset();
            line = std::make_unique<Line>(start);
            state.ResumeTiming();
        }
    }
    state.counters["allocs_per_key_point"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_RibbonKeyPoint)->Arg(100)->Arg(1000)->Arg(10000);

}  // namespace
}  // namespace rw::bench
