// `rootward sim`: plays whole runs headless through the real game scene with the autoplay bot (or the
// simple scripted player), prints one table row per run and a summary, and writes the table as CSV
// and the progression as an SVG chart on request. With several seeds (--seeds A-B) it plays one
// simulation a seed and prints a summary for each and one across them, then the designer's targets.
#include <CLI/CLI.hpp>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/Commands.hpp"
#include "app/ProgressLine.hpp"
#include "app/SimChart.hpp"
#include "app/SimSession.hpp"
#include "app/SimSummary.hpp"
#include "app/SimTable.hpp"
#include "app/SimTargets.hpp"
#include "engine/diagnostics/Log.hpp"
#include "engine/storage/AtomicFile.hpp"

namespace rw::app {
namespace {

// CLI11 fills these in place and RunSim reads them afterwards. An empty csv or plot means that
// file is not written.
struct SimOptions {
    SimSettings settings;
    std::string seeds;  // "A-B" or "A"; empty: --seed alone
    std::string csv;
    std::string plot;
};

// Both ends are included, so first equal to last is a single seed. The loop in RunSim counts
// upwards and relies on first never exceeding last.
struct SeedRange {
    std::uint64_t first = 1;
    std::uint64_t last = 1;
};

// Counts seeds, not the distance between the ends: 1-1000 has a distance of 999 and passes, 1-1001
// has 1000 and is refused.
constexpr std::uint64_t kMostSeeds = 1000;

// Takes decimal digits only. For an unsigned type from_chars accepts no sign or leading space and
// reports a value beyond 64 bits as an error, but it stops quietly at the first foreign character;
// comparing end with the end of the text is what refuses "7x".
std::optional<std::uint64_t> ParseSeed(std::string_view text) {
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

/// "3-7" or "4"; null for anything else, a reversed range or more than kMostSeeds seeds.
std::optional<SeedRange> ParseSeeds(std::string_view text) {
    // Splits at the first dash. "3-7" gives 3 and 7; "4" has no dash, so substr takes the whole
    // text and last copies first. "3-" and "-7" leave an empty half and "3-7-9" leaves "7-9", all
    // refused by ParseSeed.
    const std::size_t dash = text.find('-');
    const auto first = ParseSeed(text.substr(0, dash));
    const auto last = dash == std::string_view::npos ? first : ParseSeed(text.substr(dash + 1));
    // The order matters: the null checks guard the dereferences, and last < first is ruled out
    // before the subtraction, which would wrap to a huge unsigned number.
    if (!first || !last || *last < *first || *last - *first >= kMostSeeds) return std::nullopt;
    return SeedRange{*first, *last};
}

// Prints the failure itself, so the caller only has to fold the result into its exit code.
bool WriteText(const std::string& path, const std::string& text) {
    const auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    const auto result = engine::AtomicFile::Write(path, bytes);
    if (!result.ok) std::fprintf(stderr, "rootward sim: %s\n", result.error.c_str());
    return result.ok;
}

/// With several seeds each seed's file gets "-seedN" before its extension: "t.csv" → "t-seed3.csv".
std::string PerSeed(const std::string& path, std::uint64_t seed, bool several) {
    if (!several || path.empty()) return path;
    // The folder is kept and only the file name changes: "out/t.csv" with seed 3 gives
    // "out/t-seed3.csv". Without the suffix each seed would overwrite the file of the one before.
    const std::filesystem::path p(path);
    return (p.parent_path() / (p.stem().string() + "-seed" + std::to_string(seed) + p.extension().string())).string();
}

// Returns the exit code: 1 for a bad --seeds, a busy folder, a simulation that broke off or a file
// that could not be written. Tables and summaries go to stdout; progress, errors and timing go to
// stderr, so redirected output stays free of them.
int RunSim(const SimOptions& options) {
    SeedRange seeds{options.settings.seed, options.settings.seed};
    if (!options.seeds.empty()) {
        const auto parsed = ParseSeeds(options.seeds);
        if (!parsed) {
            std::fprintf(stderr, "rootward sim: --seeds wants A-B (A <= B, at most %llu seeds), not \"%s\"\n",
                         static_cast<unsigned long long>(kMostSeeds), options.seeds.c_str());
            return 1;
        }
        seeds = *parsed;
    }
    // "--seeds 4" counts as one seed too: it prints the table and leaves file names and data
    // folder as given.
    const bool several = seeds.last > seeds.first;

    ProgressLine progress(stderr);
    // The game's information lines (tutorial steps) would drown the table; errors still show.
    const engine::Log::Sink previous = engine::Log::SetSink([&progress](engine::LogLevel level, std::string_view line) {
        if (level != engine::LogLevel::Error) return;
        progress.Clear();
        std::fprintf(stderr, "rootward sim: %.*s\n", static_cast<int>(line.size()), line.data());
    });

    // One seed prints its table as it goes; several seeds only their summaries (the tables go to --csv).
    if (!several) {
        std::printf("%s\n", SimTable::Header().c_str());
        std::fflush(stdout);
    }
    const int runs = options.settings.runs;
    const auto started = std::chrono::steady_clock::now();
    double simulated = 0;
    bool ok = true;
    std::vector<SimSummary> summaries;
    for (std::uint64_t seed = seeds.first; seed <= seeds.last && ok; ++seed) {
        SimSettings settings = options.settings;
        settings.seed = seed;
        // Each seed plays in its own subfolder, so the saves of one do not carry over into the
        // next.
        if (several && !settings.dataDir.empty()) settings.dataDir /= "seed-" + std::to_string(seed);
        const std::string prefix =
            several ? "rootward sim: seed " + std::to_string(seed) + ", run " : "rootward sim: run ";
        SimSession session;
        std::string error;
        const bool played = session.Play(
            settings,
            [&](const RunRecord& record) {
                // The progress line can share a terminal with the table, so it is cleared before a
                // row and drawn again after it. The flush keeps buffered rows from appearing late
                // beside stderr.
                progress.Clear();
                if (!several) {
                    std::printf("%s\n", SimTable::Row(record).c_str());
                    std::fflush(stdout);
                }
                progress.Show(prefix + std::to_string(record.run) + "/" + std::to_string(runs) + ", level " +
                              std::to_string(record.level) + ", balance " + std::to_string(record.balance));
            },
            error);
        progress.Clear();
        if (session.FolderBusy()) {
            // Nothing was played: one line says why, and no summary or timing follows.
            std::fprintf(stderr, "rootward sim: %s\n", error.c_str());
            engine::Log::SetSink(previous);
            return 1;
        }
        simulated += session.SimulatedSeconds();

        const auto& records = session.Records();
        summaries.push_back(SimSummary::Of(records));
        if (several)
            std::printf("\nseed %llu: ", static_cast<unsigned long long>(seed));
        else
            std::printf("\n");
        std::printf("%s", summaries.back().Text().c_str());
        std::fflush(stdout);
        // WriteText stands to the left of && so that it runs even when ok is already false: a
        // failed CSV does not keep the chart from being tried.
        if (!options.csv.empty()) ok = WriteText(PerSeed(options.csv, seed, several), SimTable::Csv(records)) && ok;
        if (!options.plot.empty()) ok = WriteText(PerSeed(options.plot, seed, several), SimChart::Draw(records)) && ok;
        // The runs finished before the break have been summarised and written by now; clearing ok
        // then keeps later seeds from starting.
        if (!played) {
            std::fprintf(stderr, "rootward sim: %s%s\n", several ? ("seed " + std::to_string(seed) + ": ").c_str() : "",
                         error.c_str());
            ok = false;
        }
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // The sink refers to progress, a local, so the previous sink has to be back before this
    // function returns.
    engine::Log::SetSink(previous);

    if (several) {
        const std::string range = std::to_string(seeds.first) + "-" + std::to_string(seeds.last);
        std::printf("\n%s", SimSummary::AcrossText(summaries, range).c_str());
    }
    const std::string targets =
        SimTargets::Text(SimTargets::Evaluate(options.settings.policy, summaries, options.settings.boost));
    if (!targets.empty()) std::printf("\n%s", targets.c_str());
    std::fflush(stdout);
    std::fprintf(stderr, "rootward sim: %.0f s of game in %.2f s (%.0fx real time)\n", simulated, wall,
                 wall > 0.0 ? simulated / wall : 0.0);
    return ok ? 0 : 1;
}

}  // namespace

// Only registers the command. The options live on the heap and are shared with the callbacks,
// because parsing writes into them after this function has returned.
void AddSimCommand(CLI::App& app, CommandAction& run) {
    auto options = std::make_shared<SimOptions>();
    auto* sim =
        app.add_subcommand("sim", "Play whole runs headless with the autoplay bot; print a table and a summary");
    sim->add_option("--runs", options->settings.runs,
                    "Number of runs (0: start the game and quit, which also mends and stamps the saves)")
        ->check(CLI::Range(0, 100000));
    auto* seed = sim->add_option("--seed", options->settings.seed, "Random seed (the same seed gives the same table)");
    sim->add_option("--seeds", options->seeds,
                    "Seeds A-B: one simulation a seed, a summary for each and one across them (no table; --csv "
                    "and --plot write one file a seed, --data-dir one folder a seed)")
        ->excludes(seed);
    sim->add_option("--policy", options->settings.policy,
                    "cheapest, priority or none: the bot buying upgrades by that rule; casual: the bot playing "
                    "like a person (late, wandering, missing some water); scripted: the simple player")
        ->check(CLI::IsMember({"cheapest", "priority", "none", "casual", "scripted"}))
        ->capture_default_str();
    sim->add_flag("--boost", options->settings.boost,
                  "Show the summary's reward needle and button (off in the shipped content); the bot takes the "
                  "reward when it pays more");
    sim->add_option("--data-dir", options->settings.dataDir,
                    "Folder for saves, preferences and the analytics stream, kept (default: a temporary one, "
                    "removed afterwards)");
    sim->add_flag(
        "--no-debug-panel", [options](std::int64_t) { options->settings.debugPanel = false; },
        "Leave the developer panel out of the scene, as release builds do");
    sim->add_option("--csv", options->csv, "Write the table as CSV to this file");
    sim->add_option("--plot", options->plot,
                    "Draw depth, level, balance and the runs per level over the runs as SVG into this file");
    // Parsing merely stores the action; the simulation starts when the caller invokes run. It is
    // captured by reference, so it must outlive the parsing.
    sim->callback([&run, options] { run = [options] { return RunSim(*options); }; });
}

}  // namespace rw::app
