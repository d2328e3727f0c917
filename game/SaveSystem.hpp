// The save files: one file per saved record type in the data folder, "player_" + the record's simple name in
// lower case + ".data", holding the record as an NRBF object stream (engine/Nrbf.hpp).
// Main thread only; called at scene start and when the progress owners are destroyed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Nrbf.hpp"
#include "game/PlayerProgress.hpp"
#include "game/RootProgress.hpp"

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
    static bool FromValues(std::span<const engine::NrbfValue> values, PlayerProgress& data, std::string& error);
};

template <>
struct SaveRecord<RootProgress> {
    static constexpr std::string_view SimpleName = "RootProgress";
    /// Members "BestDepth" (Single), "Stars" (Int32), "ParameterLevels" (Int32 array of exactly 5).
    static const engine::NrbfSchema& Schema();
    static std::vector<engine::NrbfValue> ToValues(const RootProgress& data);
    /// Refuses a best depth that is not a finite number.
    static bool FromValues(std::span<const engine::NrbfValue> values, RootProgress& data, std::string& error);
};

class SaveSystem {
public:
    /// Save files are a few hundred bytes; anything above this is not ours.
    static constexpr std::size_t MaxFileBytes = 64 * 1024;

    /// Writes `data` to the file of `T`, replacing it atomically. On failure an error line is logged, the old
    /// file stays as it was, and the result is false.
    template <class T>
    static bool SaveData(const T& data) {
        return WriteFile(PathOf<T>(), Encode(data));
    }

    /// Reads the file of `T` into `data`. False when there is no file (the first launch) or when it cannot be
    /// read or decoded; such a file is moved aside with its bytes kept and an error line names both paths.
    /// `data` is changed only on success.
    template <class T>
    static bool TryLoadData(T& data) {
        const std::filesystem::path path = PathOf<T>();
        std::vector<std::uint8_t> bytes;
        if (!ReadFile(path, bytes)) return false;
        std::string error;
        T loaded;
        if (!Decode(bytes, loaded, error)) {
            SetAside(path, error);
            return false;
        }
        data = loaded;
        return true;
    }

    /// `data` = the stored record, or `defaultValue` when TryLoadData fails.
    template <class T>
    static void LoadDataOrDefault(T& data, const T& defaultValue) {
        if (!TryLoadData(data)) data = defaultValue;
    }

    /// The bytes of the file of a record.
    template <class T>
    static std::vector<std::uint8_t> Encode(const T& data) {
        const auto values = SaveRecord<T>::ToValues(data);
        return engine::Nrbf::Write(SaveRecord<T>::Schema(), values);
    }

    /// Decodes the bytes of a file of `T`; on failure `error` says what is wrong and where.
    template <class T>
    static bool Decode(std::span<const std::uint8_t> bytes, T& data, std::string& error) {
        engine::NrbfReadResult read = engine::Nrbf::Read(bytes, &SaveRecord<T>::Schema());
        if (!read.ok) {
            error = std::move(read.error);
            return false;
        }
        return SaveRecord<T>::FromValues(read.record.values, data, error);
    }

    template <class T>
    static std::filesystem::path PathOf() {
        return PathFor(SaveRecord<T>::SimpleName);
    }
    /// Data folder / ("player_" + lower-case simple name + ".data").
    static std::filesystem::path PathFor(std::string_view simpleName);

private:
    static bool WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);
    /// False when the file is missing, or unreadable (then it is set aside).
    static bool ReadFile(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes);
    static void SetAside(const std::filesystem::path& path, const std::string& reason);
};

}  // namespace rw
