/*
 * Hands the command line to RunCommandLine and returns its result as the exit code.
 */
#include "app/Commands.hpp"

int main(int argc, char** argv) { return rw::app::RunCommandLine(argc, argv); }
