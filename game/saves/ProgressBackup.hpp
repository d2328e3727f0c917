// A player's whole progress in one small file, to keep somewhere the browser or the phone cannot
// clear and to bring back later: both save records byte for byte as the save files hold them, the
// player's preferences, and a checksum over all of it. All numbers little-endian:
//
//   magic          8 bytes "RWBACKUP"
//   format         u16, FormatVersion
//   game version   u8 byte count, UTF-8 (the game's version setting that wrote it)
//   PlayerProgress u16 byte count, the NRBF stream of player_playerprogress.data
//   RootProgress   u16 byte count, the NRBF stream of player_rootprogress.data
//   preferences    u8 count, then per entry: u8 key byte count, key, u8 type (1 int, 3 string),
//                  an int as i32, a string as u8 byte count + UTF-8
//   checksum       u32, CRC-32 (the common reflected polynomial 0xEDB88320) of every byte before it
//
// Reading checks everything before anything is used: the magic, the format, the checksum, the layout,
// the game version, that both records decode without repair, and that every value is one the game
// could have written itself (the limits come from the content in use).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "game/saves/PlayerProgress.hpp"
#include "game/saves/RootProgress.hpp"

namespace rw {

/// One stored preference carried in a backup.
struct BackupPreference {
    std::string key;
    std::variant<int, std::string> value;
};

/// What a backup holds.
struct BackupContents {
    std::string gameVersion;
    PlayerProgress player;
    RootProgress root;
    std::vector<BackupPreference> preferences;  ///< only keys of PreferenceKeys, each at most once
};

/// The values a restore accepts: what the game in use could have written itself.
struct BackupLimits {
    std::string gameVersion;                  ///< a backup of another version is refused
    int maxStars = 0;                         ///< stars a level can give
    std::array<int, 5> maxParameterLevels{};  ///< highest level of each upgrade; 0 when unlimited
    int lastTutorialIndex = -1;               ///< the last tutorial's index; -1 (none ended) is always fine
    std::vector<std::string> languages;       ///< language codes the game speaks
};

/// Why a file was refused; the on-screen line says the kind, the log line the detail.
enum class BackupRefusal {
    None,          ///< accepted
    NotABackup,    ///< not one of our backups at all (another program's file, empty, too big)
    Newer,         ///< a format this game does not know yet
    Damaged,       ///< ours, but cut short or changed: the checksum, the layout or a record
    OtherVersion,  ///< written by another version of the game, whose progress this one would not keep
    OutOfRange,    ///< intact, but holding values this game could not have written
};

struct BackupReadResult {
    BackupRefusal refusal = BackupRefusal::NotABackup;
    std::string detail;  ///< what exactly is wrong, with the byte offset where it helps; empty when accepted
    BackupContents contents;
    bool Ok() const { return refusal == BackupRefusal::None; }
};

class ProgressBackup {
public:
    static constexpr std::array<std::uint8_t, 8> Magic{'R', 'W', 'B', 'A', 'C', 'K', 'U', 'P'};
    static constexpr std::uint16_t FormatVersion = 1;
    /// A backup is a few hundred bytes; anything bigger is not ours and is refused unread.
    static constexpr std::size_t MaxFileBytes = 2048;
    static constexpr std::size_t MaxTextBytes = 64;  ///< game version, preference keys and strings
    /// The preferences a backup carries: the player's choices and tutorial progress (not the version
    /// stamp, which the header holds, nor developer values).
    static const std::array<std::string_view, 4>& PreferenceKeys();
    /// The file name extension of backups.
    static constexpr std::string_view Extension = ".rwbackup";

    /// The bytes of a backup of `contents`. Texts longer than MaxTextBytes and keys outside
    /// PreferenceKeys are programming errors (std::invalid_argument).
    static std::vector<std::uint8_t> Write(const BackupContents& contents);
    /// Checks and decodes a backup; nothing in it is used unless the result is Ok.
    static BackupReadResult Read(std::span<const std::uint8_t> bytes, const BackupLimits& limits);

    /// The file name a backup made at UTC `unixSeconds` gets: "rootward-backup-yyyymmdd-hhmmss.rwbackup".
    static std::string FileName(std::int64_t unixSeconds);
    /// CRC-32 of `bytes`, as the checksum field holds it.
    static std::uint32_t Checksum(std::span<const std::uint8_t> bytes);
};

}  // namespace rw
