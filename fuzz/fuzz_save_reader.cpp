// Feeds arbitrary bytes to the save-file reader (the bare stream reader and both saved records) and to
// the backup reader. Whatever decodes must encode and decode again to the same record, and a backup
// that is taken must write back to the very same bytes.
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/Nrbf.hpp"
#include "game/ProgressBackup.hpp"
#include "game/SaveSystem.hpp"

namespace {

bool Same(const rw::PlayerProgress& a, const rw::PlayerProgress& b) { return a.Money == b.Money && a.Level == b.Level; }

bool Same(const rw::RootProgress& a, const rw::RootProgress& b) {
    return std::bit_cast<std::uint32_t>(a.BestDepth) == std::bit_cast<std::uint32_t>(b.BestDepth) &&
           a.Stars == b.Stars && a.ParameterLevels == b.ParameterLevels;
}

template <class T>
void CheckRecord(std::span<const std::uint8_t> bytes) {
    T data;
    std::string error;
    if (!rw::SaveSystem::Decode(bytes, data, error)) {
        if (error.empty()) __builtin_trap();  // every refusal says why
        return;
    }
    T again;
    if (!rw::SaveSystem::Decode(rw::SaveSystem::Encode(data), again, error) || !Same(data, again)) __builtin_trap();
}

void CheckBackup(std::span<const std::uint8_t> bytes) {
    static const rw::BackupLimits limits = [] {
        rw::BackupLimits l;
        l.gameVersion = "1.0.0";
        l.maxStars = 3;
        l.maxParameterLevels = {21, 15, 15, 0, 0};
        l.lastTutorialIndex = 3;
        l.languages = {"zh", "en"};
        return l;
    }();
    const rw::BackupReadResult read = rw::ProgressBackup::Read(bytes, limits);
    if (!read.Ok()) {
        if (read.detail.empty()) __builtin_trap();  // every refusal says why
        return;
    }
    const std::vector<std::uint8_t> again = rw::ProgressBackup::Write(read.contents);
    if (!std::equal(again.begin(), again.end(), bytes.begin(), bytes.end())) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    const engine::NrbfReadResult any = engine::Nrbf::Read(bytes);
    if (!any.ok && any.error.rfind("offset ", 0) != 0) __builtin_trap();
    CheckRecord<rw::PlayerProgress>(bytes);
    CheckRecord<rw::RootProgress>(bytes);
    CheckBackup(bytes);
    return 0;
}
