// The real game binary, built next to the tests, played as a child process in a folder of its own:
// offscreen, the software rasteriser on one thread, no audio device, the system's language chosen.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace rw::test {

/// The rootward binary beside the test binary.
inline std::filesystem::path GameExecutable() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path() / "rootward";
}

/// A whole file as text (empty when it cannot be read).
inline std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

/// Runs `rootward <arguments>` in `dir` with the system's language `locale` (such as "zh_CN") and
/// `environment` ("NAME=value ..." more), its output added to dir/play.log; the exit status.
inline int RunGame(const std::filesystem::path& dir, const std::string& arguments, const std::string& locale = "zh_CN",
                   const std::string& environment = {}) {
    const std::string command = "cd '" + dir.string() + "' && SDL_VIDEODRIVER=offscreen LP_NUM_THREADS=1 " +
                                "ALSOFT_DRIVERS=null LC_ALL= LC_MESSAGES= LANG=" + locale +
                                ".UTF-8 LANGUAGE=" + locale + " ASAN_OPTIONS=detect_leaks=0 " + environment + " '" +
                                GameExecutable().string() + "' " + arguments + " >> play.log 2>&1";
    return WEXITSTATUS(std::system(command.c_str()));
}

}  // namespace rw::test
