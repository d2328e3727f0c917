// The simulator's speed and the tree's growth, both on the default content in the real game scene:
//
//   BM_SimulatorSpeed  whole runs played by the bot ("cheapest") from a fresh data folder, on one core;
//                      times_real_time = seconds the game ran (screens and runs) per second of wall
//                      time. Aim: 500 or more.
//   BM_SimulatorFrameAllocations  heap allocations per frame over whole runs of the bot (see below).
//   BM_TreeGrowFull    Tree::Grow(1.0) and the frames until the tree has grown and been decorated
//                      (GrewUp and 3 s more); worst_frame_ms is the slowest frame. Aim: below 2 ms.
//
//   cmake --preset release && cmake --build --preset release --target rootward_bench
//   build/release/rootward_bench --benchmark_filter='Simulator|Tree'
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include "app/BotPolicy.hpp"
#include "app/HeadlessGame.hpp"
#include "app/SimRunner.hpp"
#include "app/TemporaryFolder.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Time.hpp"
#include "engine/diagnostics/AllocationCounter.hpp"
#include "engine/diagnostics/Log.hpp"
#include "game/root/GrowRoot.hpp"
#include "game/root/RootManager.hpp"
#include "game/tree/Tree.hpp"

namespace rw::bench {
namespace {

using Clock = std::chrono::steady_clock;
using engine::AllocationCount;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

/// The game's information lines would flood the benchmark's output.
class QuietLog {
public:
    QuietLog() : _previous(engine::Log::SetSink([](engine::LogLevel, std::string_view) {})) {}
    ~QuietLog() { engine::Log::SetSink(_previous); }

private:
    engine::Log::Sink _previous;
};

std::unique_ptr<app::HeadlessGame> NewGame(const app::TemporaryFolder& folder) {
    app::HeadlessGame::Options options;
    options.dataDir = folder.Path();
    options.seed = 1;
    return std::make_unique<app::HeadlessGame>(options);
}

/// Plays `runs` whole runs; false once a run could not be played (the benchmark is then skipped with its
/// error, and its loop must end without touching the timer again, or the whole binary aborts).
bool PlayRuns(app::SimRunner& runner, int runs, benchmark::State& state) {
    for (int i = 0; i < runs; ++i) {
        app::RunRecord record;
        std::string error;
        if (!runner.PlayRun(record, error)) {
            state.SkipWithError(error.c_str());
            return false;
        }
    }
    return true;
}

void BM_SimulatorSpeed(benchmark::State& state) {
    const QuietLog quiet;
    const int runs = static_cast<int>(state.range(0));
    double simulated = 0.0;
    double wall = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        const app::TemporaryFolder folder("rootward-bench-");
        auto game = NewGame(folder);
        app::BotPolicy policy;
        app::SimRunner runner(*game, policy);
        state.ResumeTiming();

        const Clock::time_point start = Clock::now();
        if (!PlayRuns(runner, runs, state)) break;
        wall += Seconds(Clock::now() - start);
        simulated += engine::Time::RealTime();

        state.PauseTiming();
        game.reset();
        state.ResumeTiming();
    }
    state.counters["game_seconds"] = simulated;
    state.counters["times_real_time"] = wall > 0.0 ? simulated / wall : 0.0;
}
BENCHMARK(BM_SimulatorSpeed)->Arg(30)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_TreeGrowFull(benchmark::State& state) {
    const QuietLog quiet;
    constexpr float kAfterGrewUp = 3.0f;  // s: the decorations come once the growth stopped
    constexpr float kLongest = 60.0f;     // s of frames at most
    double worst = 0.0;
    double total = 0.0;
    long frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const app::TemporaryFolder folder("rootward-bench-");
        auto game = NewGame(folder);
        game->RunFor(1.0f);  // past the first launch's reload, on the start screen
        Tree* tree = game->Scene().FindObjectOfType<Tree>();
        if (!tree) {
            state.SkipWithError("no tree in the scene");
            break;
        }
        bool grewUp = false;
        // Kept for the whole growth: a subscription let go of at once hears nothing.
        const engine::Subscription grew = tree->GrewUp.Add([&grewUp] { grewUp = true; });
        state.ResumeTiming();

        // The first frame carries the Grow call, as when the run's manager calls it from a task.
        double until = kLongest;
        for (double t = 0.0; t < until; t += game->FrameSeconds()) {
            const Clock::time_point start = Clock::now();
            if (t == 0.0) tree->Grow(1.0f);
            game->Frame();
            const double frame = Seconds(Clock::now() - start);
            worst = std::max(worst, frame);
            total += frame;
            ++frames;
            if (grewUp && until == kLongest) until = t + kAfterGrewUp;
        }
        if (!grewUp) {
            state.SkipWithError("the tree never grew up");
            break;
        }

        state.PauseTiming();
        game.reset();
        state.ResumeTiming();
    }
    state.counters["worst_frame_ms"] = worst * 1000.0;
    state.counters["mean_frame_ms"] = frames > 0 ? total * 1000.0 / static_cast<double>(frames) : 0.0;
    state.counters["frames"] = static_cast<double>(frames);
}
BENCHMARK(BM_TreeGrowFull)->Iterations(5)->Unit(benchmark::kMillisecond);

// Heap allocations per frame over whole runs of the bot from a fresh data folder: over every frame,
// over the frames of the runs' growth, and over the steady ones among those, where nothing was found,
// spawned or ended (the scene kept its objects, no water flowed in, no side root began or ended, the
// root still had water).
// Aim for the steady frames: none allocates.
struct AllocationTally {
    long frames = 0;
    long allocatingFrames = 0;
    std::uint64_t allocations = 0;
    void Add(std::uint64_t made) {
        ++frames;
        allocatingFrames += made > 0 ? 1 : 0;
        allocations += made;
    }
    double PerFrame() const {
        return frames > 0 ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0;
    }
};

void BM_SimulatorFrameAllocations(benchmark::State& state) {
    const QuietLog quiet;
    const int runs = static_cast<int>(state.range(0));
    AllocationTally all, growing, steady;
    for (auto _ : state) {
        const app::TemporaryFolder folder("rootward-bench-");
        // The headless audio recorder keeps a log of what played, which a window's audio does not.
        app::HeadlessGame::Options options;
        options.dataDir = folder.Path();
        options.seed = 1;
        options.audioLogCapacity = 0;
        auto game = std::make_unique<app::HeadlessGame>(options);
        app::BotPolicy policy;
        app::SimRunner runner(*game, policy);
        std::uint64_t counted = AllocationCount();
        int objects = -1;
        int sideRoots = 0;
        float water = 0.0f;
        // Only what the frames themselves allocate: the bot reads the scene between them.
        game->SetFrameObservers([&] { counted = AllocationCount(); },
                                [&] {
                                    const std::uint64_t made = AllocationCount() - counted;
                                    all.Add(made);
                                    const RootManager* roots = game->Roots();
                                    const GrowRoot* root = roots && roots->IsGrowing() ? roots->Root() : nullptr;
                                    if (root && root->IsActive()) {
                                        growing.Add(made);
                                        const bool quiet = game->Scene().ObjectCount() == objects &&
                                                           root->ChildGrowingsCount() == sideRoots &&
                                                           root->Water() <= water && root->Water() > 0.0f;
                                        if (quiet) steady.Add(made);
                                    }
                                    objects = game->Scene().ObjectCount();
                                    sideRoots = root ? root->ChildGrowingsCount() : 0;
                                    water = root ? root->Water() : 0.0f;
                                });
        const bool played = PlayRuns(runner, runs, state);
        game->SetFrameObservers({}, {});
        if (!played) break;
    }
    state.counters["allocs_per_frame"] = all.PerFrame();
    state.counters["growing_allocs_per_frame"] = growing.PerFrame();
    state.counters["steady_frames"] = static_cast<double>(steady.frames);
    state.counters["steady_allocating_frames"] = static_cast<double>(steady.allocatingFrames);
    state.counters["steady_allocs_per_frame"] = steady.PerFrame();
}
BENCHMARK(BM_SimulatorFrameAllocations)->Arg(10)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rw::bench
