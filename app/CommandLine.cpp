#include <CLI/CLI.hpp>
#include <cstdio>

#include "app/Commands.hpp"

namespace rw::app {

int RunCommandLine(int argc, char** argv) {
    CLI::App app{"Rootward: steer a root down through the ground."};
    app.require_subcommand(1);
    CommandAction run;
    AddPlayCommand(app, run);
#ifdef ROOTWARD_DEVELOPER_COMMANDS
    AddSimCommand(app, run);
    AddSaveCommand(app, run);
#endif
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
}

}  // namespace rw::app
