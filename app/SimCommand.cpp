#include <CLI/CLI.hpp>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "app/Commands.hpp"
#include "app/HeadlessGame.hpp"
#include "app/SimRunner.hpp"
#include "engine/Settings.hpp"

namespace rw::app {
namespace {

struct SimOptions {
    int runs = 10;
    std::uint64_t seed = 1;
    std::string dataDir;
};

std::string RunLine(const RunRecord& r) {
    nlohmann::json j;
    j["run"] = r.run;
    j["level"] = r.level;
    j["depth"] = r.result.depth;
    j["stars"] = r.result.stars;
    j["earned"] = r.result.earnedMoney;
    j["bonus"] = r.result.bonusMoney;
    j["balance"] = r.balance;
    j["completed"] = r.result.levelCompleted;
    j["upgrades"] = r.upgradeLevels;
    j["seconds"] = std::round(r.gameSeconds * 100.0f) / 100.0f;
    return j.dump();
}

int RunSim(const SimOptions& options) {
    std::filesystem::path dir = options.dataDir;
    if (dir.empty()) dir = std::filesystem::temp_directory_path() / "rootward-sim";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    try {
        HeadlessGame::Options o;
        o.dataDir = dir;
        o.seed = options.seed;
        HeadlessGame game(o);
        ScriptedPolicy policy;
        SimRunner runner(game, policy);
        for (int i = 0; i < options.runs; ++i) {
            RunRecord record;
            std::string error;
            if (!runner.PlayRun(record, error)) {
                std::fprintf(stderr, "rootward sim: run %d: %s\n", i + 1, error.c_str());
                return 1;
            }
            std::printf("%s\n", RunLine(record).c_str());
            std::fflush(stdout);
        }
    } catch (const engine::ContentError& e) {
        std::fprintf(stderr, "rootward sim: bad content: %s\n", e.what());
        return 1;
    }
    return 0;
}

}  // namespace

void AddSimCommand(CLI::App& app, CommandAction& run) {
    auto options = std::make_shared<SimOptions>();
    auto* sim = app.add_subcommand("sim", "Play whole runs headless and print one JSON line per run");
    sim->add_option("--runs", options->runs, "Number of runs")->check(CLI::Range(1, 100000));
    sim->add_option("--seed", options->seed, "Random seed (the same seed gives the same runs)");
    sim->add_option("--data-dir", options->dataDir, "Folder for saves and preferences (default: a temporary one)");
    sim->callback([&run, options] { run = [options] { return RunSim(*options); }; });
}

}  // namespace rw::app
