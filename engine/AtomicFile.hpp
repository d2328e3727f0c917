// Whole-file reads and writes for player data: a write either replaces the file completely or leaves
// the old one untouched, reads refuse files above a size limit, and bad files are kept aside, not lost.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace engine {

class AtomicFile {
public:
    struct WriteResult {
        bool ok = false;
        std::string error;  ///< what failed, naming the file; empty on success
    };

    enum class ReadStatus { Ok, Missing, TooLarge, Failed };
    struct ReadResult {
        ReadStatus status = ReadStatus::Failed;
        std::vector<std::uint8_t> bytes;  ///< the whole file when Ok, else empty
        std::string error;                ///< what failed, naming the file; empty when Ok or Missing
        bool Ok() const { return status == ReadStatus::Ok; }
    };

    struct MoveAsideResult {
        bool ok = false;
        std::filesystem::path newPath;  ///< where the bytes are now
        std::string error;
    };

    /// Replaces `path` with `bytes`: writes a temporary file in the same folder, syncs it to storage and
    /// renames it over the old file (then syncs the folder, best effort). On failure the old file is intact.
    static WriteResult Write(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

    /// Reads the whole file if it holds at most `maxBytes`; bigger files are refused unread (TooLarge).
    static ReadResult Read(const std::filesystem::path& path, std::size_t maxBytes);

    /// Renames a bad file to "<name>.corrupt-<UTC yyyymmdd-hhmmss>" in the same folder, adding "-1", "-2", ...
    /// when that name is taken, so its bytes stay available and nothing existing is overwritten.
    static MoveAsideResult MoveAside(const std::filesystem::path& path);
    static MoveAsideResult MoveAside(const std::filesystem::path& path, std::chrono::system_clock::time_point now);
};

}  // namespace engine
