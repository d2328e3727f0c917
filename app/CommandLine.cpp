#include <CLI/CLI.hpp>
#include <cstdio>

#include "app/Commands.hpp"

namespace rw::app {

int RunCommandLine(int argc, char** argv) {
#ifndef ROOTWARD_DEVELOPER_COMMANDS
    // A player's page has no command line to read: it plays, every option at its default, and so
    // leaves the command line parser out of its download.
    (void)argc;
    (void)argv;
    return PlayWithDefaults();
#else
    CLI::App app{"Rootward: steer a root down through the ground."};
    app.require_subcommand(1);
    CommandAction run;
    AddPlayCommand(app, run);
    AddSimCommand(app, run);
    AddSaveCommand(app, run);
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        // One line and status 1, like every other failure of the tool.
        std::fprintf(stderr, "rootward: %s\n", e.what());
        return 1;
    }
    return run ? run() : 1;
#endif
}

}  // namespace rw::app
