// Feeds arbitrary bytes as the stored preferences file: opening it must load it, leave it alone or keep it
// aside byte for byte, never crash; and whatever the store then writes must open again cleanly.
// Seeds: tests/data/preferences/.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/diagnostics/Log.hpp"
#include "engine/storage/Preferences.hpp"

namespace {

namespace fs = std::filesystem;

fs::path Folder() { return fs::path("/dev/shm").append("rootward-fuzz-prefs-" + std::to_string(::getpid())); }

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

/// Copies kept aside in `folder`.
int AsideCopies(const fs::path& folder, const std::string& bytes, bool& sameBytes) {
    int copies = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename().string().rfind("preferences.json.corrupt-", 0) != 0) continue;
        ++copies;
        sameBytes = ReadText(entry.path()) == bytes;
    }
    return copies;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fs::path folder = Folder();
    static const bool quiet = [] {
        engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
        std::atexit([] { fs::remove_all(Folder()); });
        return true;
    }();
    (void)quiet;
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path file = folder / "preferences.json";
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::ofstream(file, std::ios::binary) << bytes;

    engine::Preferences::Open(file);
    bool sameBytes = false;
    const int aside = AsideCopies(folder, bytes, sameBytes);
    if (aside == 0 && ReadText(file) != bytes) __builtin_trap();  // loaded or left alone: untouched
    if (aside == 1 && !sameBytes) __builtin_trap();               // kept aside: byte for byte
    if (aside > 1) __builtin_trap();
    engine::Preferences::SetInt("fuzz", 1);
    engine::Preferences::Close();  // writes what it kept

    engine::Preferences::Open(file);
    if (AsideCopies(folder, bytes, sameBytes) != aside) __builtin_trap();  // its own file reads back cleanly
    engine::Preferences::ResetForTests();
    return 0;
}
