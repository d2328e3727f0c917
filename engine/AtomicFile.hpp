// Whole-file reads and writes for player data: a write either replaces the file completely or leaves
// the old one untouched, a group of files can be replaced as one change, reads refuse files above a
// size limit and anything that is not a regular file (without blocking on it), and bad files are kept
// aside, not lost. Every step goes through IoFaults, so tests can fail or kill any of them.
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

    /// Ok: the bytes are there. Missing: no file (a first launch). TooLarge: more than the limit, so not
    /// ours. Failed: the file could not be read now (permissions, an I/O error, not a regular file);
    /// it may be sound, so callers leave it alone.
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

    struct FileBytes {
        std::filesystem::path path;
        std::span<const std::uint8_t> bytes;
    };

    /// A read or write cut short by a signal this many times in a row fails instead of spinning.
    static constexpr int MaxInterruptions = 100;

    /// A write past the file-size limit (RLIMIT_FSIZE) must fail with EFBIG like a full disk, not kill the
    /// process with SIGXFSZ. The program calls this first thing; writers call it again to be sure.
    static void IgnoreFileSizeSignal();

    /// Replaces `path` with `bytes`: writes a temporary file in the same folder, syncs it to storage and
    /// renames it over the old file (then syncs the folder). On failure the old file is intact. An existing
    /// `path` that is not a regular file is left alone and the write fails.
    static WriteResult Write(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

    /// Replaces all `files` (one folder) as one change: every temporary is written and synced, then the
    /// pending renames are recorded in `journal`, then done, then the journal is removed. A crash before the
    /// journal exists keeps all old files; after, CompletePending finishes the change at the next start.
    static WriteResult WriteTogether(std::span<const FileBytes> files, const std::filesystem::path& journal);

    /// At start: finishes a change recorded in `journal` by WriteTogether (its renames may have been cut
    /// short), then removes the temporaries that interrupted writes of `targets` left behind. Only renames
    /// of a temporary onto one of `targets` are carried out, whatever the journal says. False with `error`
    /// when a recorded rename could not be done (the journal is kept for the next try).
    static bool CompletePending(const std::filesystem::path& journal, std::span<const std::filesystem::path> targets,
                                std::string& error);
    /// Removes the temporaries of interrupted writes of `path` ("<name>.tmp-XXXXXX" beside it).
    static void RemoveTemporaries(const std::filesystem::path& path);

    /// Reads the whole file if it holds at most `maxBytes`; bigger files are refused unread (TooLarge).
    /// Interrupted and busy reads are retried a few times before Failed; so is a read that keeps being
    /// interrupted (MaxInterruptions in a row).
    static ReadResult Read(const std::filesystem::path& path, std::size_t maxBytes);

    /// Renames a bad file to "<name>.corrupt-<UTC yyyymmdd-hhmmss>" in the same folder, adding "-1", "-2", ...
    /// when that name is taken, so its bytes stay available and nothing existing is overwritten.
    static MoveAsideResult MoveAside(const std::filesystem::path& path);
    static MoveAsideResult MoveAside(const std::filesystem::path& path, std::chrono::system_clock::time_point now);
};

}  // namespace engine
