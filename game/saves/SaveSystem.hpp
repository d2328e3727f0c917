// The save files: one file per saved record type in the data folder, "player_" + the record's simple name in
// lower case + ".data", holding the record as an NRBF object stream (engine/storage/Nrbf.hpp).
// Main thread only; called at scene start and when the progress owners are destroyed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/storage/Nrbf.hpp"
#include "game/saves/PlayerProgress.hpp"
#include "game/saves/RootProgress.hpp"

namespace rw {

/// How one record type is stored; specialised for every saved record.
template <class T>
struct SaveRecord;

template <>
struct SaveRecord<PlayerProgress> {
    static constexpr std::string_view SimpleName = "PlayerProgress";
    /// Library name, full type name and the members "Money" and "Level" (Int32).
    static const engine::NrbfSchema& Schema();
    static std::vector<engine::NrbfValue> ToValues(const PlayerProgress& data);
    /// `values` already match the schema; false with a reason when they make no sense as this record.
    static bool FromValues(std::span<const engine::NrbfValue> values, PlayerProgress& data, std::string& error,
                           std::string& repaired);
};

template <>
struct SaveRecord<RootProgress> {
    static constexpr std::string_view SimpleName = "RootProgress";
    /// Members "BestDepth" (Single), "Stars" (Int32), "ParameterLevels" (Int32 array of exactly 5).
    static const engine::NrbfSchema& Schema();
    static std::vector<engine::NrbfValue> ToValues(const RootProgress& data);
    /// A best depth that is not a finite number reads as 0 (noted in `repaired`); the rest of the record stays.
    static bool FromValues(std::span<const engine::NrbfValue> values, RootProgress& data, std::string& error,
                           std::string& repaired);
};

class SaveSystem {
public:
    /// Save files are a few hundred bytes; anything above this is not ours.
    static constexpr std::size_t MaxFileBytes = 64 * 1024;

    /// Writes `data` to the file of `T`, replacing it atomically. On failure an error line is logged (once
    /// until a save succeeds again), the old file stays as it was, the record is kept in memory for the
    /// next load of this session, and the result is false.
    template <class T>
    static bool SaveData(const T& data) {
        const std::filesystem::path path = PathOf<T>();
        std::vector<std::uint8_t> bytes = Encode(data);
        return WriteFiles({{path, std::move(bytes)}});
    }

    /// Writes both progress records as one change: after a crash at any moment the next start finds
    /// both old files or both new ones.
    static bool SaveData(const PlayerProgress& player, const RootProgress& root) {
        return WriteFiles({{PathOf<PlayerProgress>(), Encode(player)}, {PathOf<RootProgress>(), Encode(root)}});
    }

    /// Writes both progress records and the stored preferences as one change (a restored backup): after a
    /// crash at any moment the next start finds all three old or all three new. Without a preferences file
    /// (a store in memory only) the records are written as one change and the store saved as usual.
    static bool SaveDataAndPreferences(const PlayerProgress& player, const RootProgress& root);
    /// Once per data folder and session, before its first read or write (and before the preferences are
    /// opened, since a change may include them): finishes a change that a crash cut short and removes
    /// temporaries of interrupted writes.
    static void FinishInterruptedChanges();
    /// Reads the file of `T` into `data`; a record that this session meant to save but could not comes first.
    /// False when there is no file (the first launch) or when it cannot be used: a file whose bytes do not
    /// decode is moved aside with its bytes kept; a file that cannot be read now is left untouched and not
    /// written over for the rest of the session. Either way one error line names the file. Once this session
    /// has loaded or saved the file, though, a later read that fails goes on from that copy (and the saves go
    /// on too): the game never drops the progress it plays with for a passing fault.
    /// `data` is changed only on success.
    template <class T>
    static bool TryLoadData(T& data) {
        const std::filesystem::path path = PathOf<T>();
        std::vector<std::uint8_t> bytes;
        std::string error;
        std::string repaired;
        T loaded;
        if (Unsaved(path, bytes)) {
            if (!Decode(bytes, loaded, error)) return false;
            data = loaded;
            return true;
        }
        if (ReadFile(path, bytes)) {
            if (Decode(bytes, loaded, error, &repaired)) {
                if (!repaired.empty()) LogRepaired(path, repaired);
                Remember(path, bytes);
                data = loaded;
                return true;
            }
            SetAside(path, error);
        }
        if (!Known(path, bytes) || !Decode(bytes, loaded, error)) return false;
        data = loaded;
        return true;
    }

    /// `data` = the stored record, or `defaultValue` when TryLoadData fails.
    template <class T>
    static void LoadDataOrDefault(T& data, const T& defaultValue) {
        if (!TryLoadData(data)) data = defaultValue;
    }

    /// Whether any progress file is in the data folder, readable or not.
    static bool HasSavedProgress();

    /// The bytes of the file of a record.
    template <class T>
    static std::vector<std::uint8_t> Encode(const T& data) {
        const auto values = SaveRecord<T>::ToValues(data);
        return engine::Nrbf::Write(SaveRecord<T>::Schema(), values);
    }

    /// Decodes the bytes of a file of `T`; on failure `error` says what is wrong and where. Values that
    /// cannot stand but need not cost the rest of the record are repaired and described in `repaired`.
    template <class T>
    static bool Decode(std::span<const std::uint8_t> bytes, T& data, std::string& error,
                       std::string* repaired = nullptr) {
        engine::NrbfReadResult read = engine::Nrbf::Read(bytes, &SaveRecord<T>::Schema());
        if (!read.ok) {
            error = std::move(read.error);
            return false;
        }
        std::string notes;
        const bool ok = SaveRecord<T>::FromValues(read.record.values, data, error, notes);
        if (repaired) *repaired = std::move(notes);
        return ok;
    }

    template <class T>
    static std::filesystem::path PathOf() {
        return PathFor(SaveRecord<T>::SimpleName);
    }
    /// Data folder / ("player_" + lower-case simple name + ".data").
    static std::filesystem::path PathFor(std::string_view simpleName);
    /// Where a change of both records is recorded while it is being made.
    static std::filesystem::path PendingChangePath();
    static std::filesystem::path PreferencesPath();

    /// Forgets what this session kept in memory (unsaved records, files left alone, folders checked).
    static void ResetForTests();

private:
    struct FileToWrite {
        std::filesystem::path path;
        std::vector<std::uint8_t> bytes;
    };
    static bool WriteFiles(std::vector<FileToWrite> files);
    /// The bytes of a record that could not be saved in this session, if any.
    static bool Unsaved(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes);
    /// The bytes this session last loaded from or saved to the file, if any.
    static bool Known(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes);
    static void Remember(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);
    /// False when the file is missing or cannot be read now (then it is left alone, unless this session
    /// knows its bytes: then it goes on from them and writes them again).
    static bool ReadFile(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes);
    static void SetAside(const std::filesystem::path& path, const std::string& reason);
    static void LogRepaired(const std::filesystem::path& path, const std::string& repaired);
};

}  // namespace rw
