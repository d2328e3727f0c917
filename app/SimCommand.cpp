#include <CLI/CLI.hpp>
#include <cstdio>

#include "app/Commands.hpp"

namespace rw::app {

void AddSimCommand(CLI::App& app, CommandAction& run) {
    auto* sim = app.add_subcommand("sim", "Play whole runs headless and print one line per run");
    sim->callback([&run] {
        run = [] {
            std::puts("rootward sim: the game scene is not built yet, so there is nothing to simulate.");
            return 1;
        };
    });
}

}  // namespace rw::app
