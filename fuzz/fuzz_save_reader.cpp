// Feeds arbitrary bytes to the save-file reader (the bare stream reader and both saved records) and to
// the backup reader. Whatever decodes must encode and decode again to the same record or backup.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/storage/Nrbf.hpp"
#include "game/saves/ProgressBackup.hpp"
#include "game/saves/SaveSystem.hpp"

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

bool Same(const rw::BackupContents& a, const rw::BackupContents& b) {
    if (a.gameVersion != b.gameVersion || !Same(a.player, b.player) || !Same(a.root, b.root) ||
        a.preferences.size() != b.preferences.size())
        return false;
    for (std::size_t i = 0; i < a.preferences.size(); ++i)
        if (a.preferences[i].key != b.preferences[i].key || a.preferences[i].value != b.preferences[i].value)
            return false;
    return true;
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
    // The records inside may be any stream of their shape (names and ids are free); written again they
    // are the game's own bytes, and must read back to the same progress.
    const rw::BackupReadResult again = rw::ProgressBackup::Read(rw::ProgressBackup::Write(read.contents), limits);
    if (!again.Ok() || !Same(read.contents, again.contents)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    const engine::NrbfReadResult any = engine::Nrbf::Read(bytes);
    if (!any.ok && any.error.rfind("offset ", 0) != 0) __builtin_trap();
    CheckRecord<rw::PlayerProgress>(bytes);
    CheckRecord<rw::RootProgress>(bytes);
    CheckBackup(bytes);
    // Random bytes rarely carry a matching checksum: read them once more with one, to reach the layout.
    if (size >= 4 && size <= rw::ProgressBackup::MaxFileBytes) {
        std::vector<std::uint8_t> sealed(bytes.begin(), bytes.end());
        const std::uint32_t crc = rw::ProgressBackup::Checksum(std::span(sealed).first(size - 4));
        for (std::size_t i = 0; i < 4; ++i) sealed[size - 4 + i] = static_cast<std::uint8_t>(crc >> (8 * i));
        CheckBackup(sealed);
    }
    return 0;
}
