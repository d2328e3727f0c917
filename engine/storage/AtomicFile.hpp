// Whole-file reads and writes for player data: a write either replaces the file completely or leaves
// the old one untouched, a group of files can be replaced as one change, reads refuse files above a
// size limit and anything that is not a regular file (without blocking on it), and bad files are kept
// aside, not lost. Every step goes through IoFaults, so tests can fail or kill any of them.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>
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
    /// pending renames are recorded in `journal` with the size and CRC-32 of each temporary's bytes, then
    /// done, then the journal is removed. A crash before the journal exists keeps all old files; after,
    /// CompletePending finishes the change at the next start.
    static WriteResult WriteTogether(std::span<const FileBytes> files, const std::filesystem::path& journal);

    /// One recorded rename of a journal.
    struct JournalEntry {
        std::string temp;    ///< the temporary's name, in the journal's folder
        std::string target;  ///< the name it replaces
        std::uint64_t size = 0;
        std::uint32_t checksum = 0;  ///< CRC-32 of the temporary's bytes
    };
    /// A line of the journal for the temporary `temp` of `target` holding `bytes`.
    static std::string JournalLine(std::string_view temp, std::string_view target, std::span<const std::uint8_t> bytes);
    /// Whether the bytes of a file are a sound copy of `target` (a record that decodes); empty: any bytes.
    using Usable = std::function<bool(const std::filesystem::path& target, std::span<const std::uint8_t> bytes)>;

    /// At start: finishes a change recorded in `journal` by WriteTogether, then removes the temporaries
    /// that interrupted writes of `targets` left behind. The change is finished only when each of its files
    /// is either its temporary holding the recorded size and checksum, of one name and `usable`, or already
    /// renamed into place with those bytes; otherwise it is rolled back (logged), so a save is never replaced
    /// by bytes this game did not write. Only renames onto `targets` count, whatever the journal says. A
    /// journal that is no record at all (not a regular file, garbage, too large) is moved aside like a bad
    /// save and the saves stay as they were. False with `error` when a recorded rename could not be done or
    /// the journal cannot be read now (it is kept for the next try).
    static bool CompletePending(const std::filesystem::path& journal, std::span<const std::filesystem::path> targets,
                                const Usable& usable, std::string& error);
    static bool CompletePending(const std::filesystem::path& journal, std::span<const std::filesystem::path> targets,
                                std::string& error) {
        return CompletePending(journal, targets, Usable{}, error);
    }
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

private:
    /// Journals are a few lines; files they record are save files.
    static constexpr std::size_t MaxJournalBytes = 4096;
    static constexpr std::uint64_t MaxJournaledBytes = 1024 * 1024;

    static bool FinishChange(const std::filesystem::path& journal, std::span<const JournalEntry> entries,
                             std::span<const std::filesystem::path> targets, const Usable& usable, std::string& error);
    /// `file` holds exactly the recorded bytes of `entry`, and they are `usable` as `target`.
    static bool HoldsRecordedBytes(const std::filesystem::path& file, const std::filesystem::path& target,
                                   const JournalEntry& entry, const Usable& usable);
};

}  // namespace engine
