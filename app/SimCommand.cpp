// `rootward sim`: plays whole runs headless through the real game scene with the autoplay bot (or the
// simple scripted player), prints one table row per run and a summary, and writes the table as CSV
// and the progression as an SVG chart on request.
#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "app/Commands.hpp"
#include "app/ProgressLine.hpp"
#include "app/SimChart.hpp"
#include "app/SimSession.hpp"
#include "app/SimSummary.hpp"
#include "app/SimTable.hpp"
#include "engine/AtomicFile.hpp"
#include "engine/Log.hpp"

namespace rw::app {
namespace {

struct SimOptions {
    SimSettings settings;
    std::string csv;
    std::string plot;
};

bool WriteText(const std::string& path, const std::string& text) {
    const auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    const auto result = engine::AtomicFile::Write(path, bytes);
    if (!result.ok) std::fprintf(stderr, "rootward sim: %s\n", result.error.c_str());
    return result.ok;
}

int RunSim(const SimOptions& options) {
    ProgressLine progress(stderr);
    // The game's information lines (tutorial steps) would drown the table; errors still show.
    const engine::Log::Sink previous = engine::Log::SetSink([&progress](engine::LogLevel level, std::string_view line) {
        if (level != engine::LogLevel::Error) return;
        progress.Clear();
        std::fprintf(stderr, "rootward sim: %.*s\n", static_cast<int>(line.size()), line.data());
    });

    std::printf("%s\n", SimTable::Header().c_str());
    std::fflush(stdout);
    const int runs = options.settings.runs;
    const auto started = std::chrono::steady_clock::now();
    SimSession session;
    std::string error;
    const bool played = session.Play(
        options.settings,
        [&](const RunRecord& record) {
            progress.Clear();
            std::printf("%s\n", SimTable::Row(record).c_str());
            std::fflush(stdout);
            progress.Show("rootward sim: run " + std::to_string(record.run) + "/" + std::to_string(runs) + ", level " +
                          std::to_string(record.level) + ", balance " + std::to_string(record.balance));
        },
        error);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    progress.Clear();
    engine::Log::SetSink(previous);

    const auto& records = session.Records();
    std::printf("\n%s", SimSummary::Of(records).Text().c_str());
    std::fflush(stdout);
    std::fprintf(stderr, "rootward sim: %.0f s of game in %.2f s (%.0fx real time)\n", session.SimulatedSeconds(), wall,
                 wall > 0.0 ? session.SimulatedSeconds() / wall : 0.0);

    bool written = true;
    if (!options.csv.empty()) written = WriteText(options.csv, SimTable::Csv(records)) && written;
    if (!options.plot.empty()) written = WriteText(options.plot, SimChart::Draw(records)) && written;
    if (!played) {
        std::fprintf(stderr, "rootward sim: %s\n", error.c_str());
        return 1;
    }
    return written ? 0 : 1;
}

}  // namespace

void AddSimCommand(CLI::App& app, CommandAction& run) {
    auto options = std::make_shared<SimOptions>();
    auto* sim = app.add_subcommand("sim", "Play whole runs headless with the autoplay bot; print a table and a summary");
    sim->add_option("--runs", options->settings.runs, "Number of runs")->check(CLI::Range(1, 100000));
    sim->add_option("--seed", options->settings.seed, "Random seed (the same seed gives the same table)");
    sim->add_option("--policy", options->settings.policy,
                    "cheapest, priority or none: the bot buying upgrades by that rule; scripted: the simple player")
        ->check(CLI::IsMember({"cheapest", "priority", "none", "scripted"}))
        ->capture_default_str();
    sim->add_option("--data-dir", options->settings.dataDir,
                    "Folder for saves and preferences, kept (default: a temporary one, removed afterwards)");
    sim->add_option("--csv", options->csv, "Write the table as CSV to this file");
    sim->add_option("--plot", options->plot, "Draw depth, level and balance over the runs as SVG into this file");
    sim->callback([&run, options] { run = [options] { return RunSim(*options); }; });
}

}  // namespace rw::app
