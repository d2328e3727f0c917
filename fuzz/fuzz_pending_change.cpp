// Feeds arbitrary bytes as the record of an unfinished change of two files (AtomicFile's journal) and
// finishes it as a start does: each file must end up with its old bytes or with the bytes of its own
// temporary, the latter only when the record names that temporary with its size and checksum; the change
// is whole or not at all; no temporary and no record are left. Seeds: tests/data/pending/.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>

#include "engine/diagnostics/Log.hpp"
#include "engine/storage/AtomicFile.hpp"

namespace {

namespace fs = std::filesystem;

fs::path Folder() { return fs::path("/dev/shm").append("rootward-fuzz-pending-" + std::to_string(::getpid())); }

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::span<const std::uint8_t> Bytes(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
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
    const fs::path a = folder / "a.data", b = folder / "b.data", journal = folder / "change.pending";
    std::ofstream(a) << "old a";
    std::ofstream(b) << "old b";
    std::ofstream(folder / "a.data.tmp-111111") << "new a";
    std::ofstream(folder / "b.data.tmp-222222") << "new b";
    const std::string record(reinterpret_cast<const char*>(data), size);
    std::ofstream(journal, std::ios::binary) << record;

    const fs::path targets[] = {a, b};
    const auto decodes = [](const fs::path&, std::span<const std::uint8_t> bytes) { return bytes[0] == 'n'; };
    std::string error;
    if (!engine::AtomicFile::CompletePending(journal, targets, decodes, error)) {
        if (error.empty()) __builtin_trap();
        return 0;
    }
    const std::string newA = ReadText(a), newB = ReadText(b);
    const bool aNew = newA == "new a", bNew = newB == "new b";
    if ((!aNew && newA != "old a") || (!bNew && newB != "old b")) __builtin_trap();
    const auto recorded = [&](const char* temp, const char* target, const char* bytes) {
        return record.find(engine::AtomicFile::JournalLine(temp, target, Bytes(bytes))) != std::string::npos;
    };
    if (aNew && !recorded("a.data.tmp-111111", "a.data", "new a")) __builtin_trap();
    if (bNew && !recorded("b.data.tmp-222222", "b.data", "new b")) __builtin_trap();
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.find(".tmp-") != std::string::npos || name == "change.pending") __builtin_trap();
    }
    return 0;
}
