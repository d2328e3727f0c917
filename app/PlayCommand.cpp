#include <CLI/CLI.hpp>
#include <cstdio>

#include "app/Commands.hpp"

namespace rw::app {

void AddPlayCommand(CLI::App& app, CommandAction& run) {
    auto* play = app.add_subcommand("play", "Start the game in a window");
    play->callback([&run] {
        run = [] {
            std::puts("rootward play: the game window is not built yet; this build has the engine core, the "
                      "save tool (rootward save) and the tests.");
            return 1;
        };
    });
}

}  // namespace rw::app
