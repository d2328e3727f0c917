// The stored preferences: small int, float and string values by key, kept in memory and written to one
// JSON file by Save(), SaveChanges() or Close(). Setters never touch the file, so writing often is cheap;
// the engine calls SaveChanges() at the end of every frame, so a change is on disk by the end of the frame
// that made it, in one write however many changes the frame made. Without Open() the store lives in
// memory only. Main thread only.
//
// File: {"format": 1, "entries": {"<key>": {"type": "int" | "float" | "string", "value": ...}, ...}}
// A damaged file (not JSON, another format, or bad entries) is moved aside with its bytes kept and one
// error line names it; the store keeps every well-formed entry of it. A file that cannot be read now
// (permissions, an I/O error, not a regular file) is left untouched and the store stays in memory only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Preferences {
public:
    static constexpr std::size_t MaxFileBytes = 1024 * 1024;
    static constexpr std::size_t MaxKeyBytes = 256;
    static constexpr std::size_t MaxStringBytes = 4096;
    static constexpr std::size_t MaxEntries = 4096;

    /// Loads the store from `file` (the game uses DataFolder::Path() / "preferences.json") and saves there from
    /// now on. Values set before are dropped; a store opened on another file is saved and closed first.
    static void Open(std::filesystem::path file);
    /// Saves and goes back to an empty in-memory store.
    static void Close();
    /// Writes the store to its file now; does nothing when nothing changed or no file is open.
    /// False when the write failed (logged; the values stay in memory and the next Save tries again).
    static bool Save();
    /// Save(), except that after a failed write it waits for the next change before trying again (a full
    /// disk is not hammered every frame). A failure is logged once until a write succeeds again.
    static bool SaveChanges();

    /// The file the store saves to; empty when it lives in memory only.
    static const std::filesystem::path& File();
    /// The bytes Save() would write now.
    static std::vector<std::uint8_t> Bytes();
    /// Tells the store that Bytes() reached its file by another writer (a change of several files at once).
    static void MarkSaved();
    /// Whether `bytes` are a whole, sound preferences file (every entry well formed).
    static bool IsSoundFile(std::span<const std::uint8_t> bytes);

    /// The stored value, or `defaultValue` when the key is missing or holds another type.
    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});

    /// Setters replace any value of the key, whatever its type. Refused with an error line: keys longer than
    /// MaxKeyBytes or empty, strings longer than MaxStringBytes, non-finite floats, a full store.
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);

    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    /// Forgets everything, including the open file, without saving.
    static void ResetForTests();
};

}  // namespace engine
