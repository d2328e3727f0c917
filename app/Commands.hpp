// The subcommands of the one `rootward` binary. Each registers its options on the parsed app
// and sets `run` to the action executed after parsing; the action returns the exit status.
#pragma once

#include <functional>

namespace CLI {
class App;
}

namespace rw::app {

using CommandAction = std::function<int()>;

void AddPlayCommand(CLI::App& app, CommandAction& run);
void AddSimCommand(CLI::App& app, CommandAction& run);
void AddSaveCommand(CLI::App& app, CommandAction& run);
/// `rootward play` with every option at its default (the browser page's only command).
int PlayWithDefaults();

/// Parses the command line and runs the chosen subcommand.
int RunCommandLine(int argc, char** argv);

}  // namespace rw::app
