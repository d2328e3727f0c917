/*
 * Converts the two progress records to NRBF values and back, and moves their bytes between memory
 * and the data folder. A save runs ToValues, the NRBF writer and WriteFile; a load runs ReadFile,
 * the NRBF reader and FromValues. The member tables, ToValues and FromValues must list the fields
 * in the same order, because values are picked by index and not by name. A file that cannot be
 * used is moved away by SetAside, so a later save does not replace its bytes.
 */
#include "game/SaveSystem.hpp"

#include <cctype>
#include <cmath>

#include "engine/AtomicFile.hpp"
#include "engine/DataFolder.hpp"
#include "engine/Log.hpp"

namespace rw {
namespace {

using engine::NrbfKind;
using engine::NrbfValue;

constexpr std::string_view LibraryName = "Rootward, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

constexpr engine::NrbfMember PlayerProgressMembers[] = {
    {"Money", NrbfKind::Int32},
    {"Level", NrbfKind::Int32},
};

// The array length is taken from RootProgress itself, so resizing ParameterLevels also changes the
// length the schema demands, and files holding the former length stop loading.
constexpr engine::NrbfMember RootProgressMembers[] = {
    {"BestDepth", NrbfKind::Single},
    {"Stars", NrbfKind::Int32},
    {"ParameterLevels", NrbfKind::Int32Array, static_cast<int>(std::tuple_size_v<decltype(RootProgress::ParameterLevels)>)},
};

}  // namespace

// The schema is built on the first call and lives until the program ends, so the pointer that
// Decode hands to the reader stays valid.
const engine::NrbfSchema& SaveRecord<PlayerProgress>::Schema() {
    static const engine::NrbfSchema schema{LibraryName, "Rootward.GameManager+PlayerProgress", PlayerProgressMembers};
    return schema;
}

std::vector<NrbfValue> SaveRecord<PlayerProgress>::ToValues(const PlayerProgress& data) {
    return {NrbfValue(std::int32_t{data.Money}), NrbfValue(std::int32_t{data.Level})};
}

// The fixed indexes and types rely on the schema check that Decode makes first. The error
// parameter has no name because every pair of integers is accepted, negative ones included.
bool SaveRecord<PlayerProgress>::FromValues(std::span<const NrbfValue> values, PlayerProgress& data, std::string&) {
    data.Money = std::get<std::int32_t>(values[0]);
    data.Level = std::get<std::int32_t>(values[1]);
    return true;
}

const engine::NrbfSchema& SaveRecord<RootProgress>::Schema() {
    static const engine::NrbfSchema schema{LibraryName, "Rootward.RootManager+RootProgress", RootProgressMembers};
    return schema;
}

std::vector<NrbfValue> SaveRecord<RootProgress>::ToValues(const RootProgress& data) {
    std::vector<NrbfValue> values;
    values.emplace_back(data.BestDepth);
    values.emplace_back(std::int32_t{data.Stars});
    values.emplace_back(std::vector<std::int32_t>(data.ParameterLevels.begin(), data.ParameterLevels.end()));
    return values;
}

bool SaveRecord<RootProgress>::FromValues(std::span<const NrbfValue> values, RootProgress& data, std::string& error) {
    const float bestDepth = std::get<float>(values[0]);
    // NaN and both infinities are refused before the first write to `data`, so a refusal leaves
    // the record untouched.
    if (!std::isfinite(bestDepth)) {
        error = "BestDepth is not a finite number";
        return false;
    }
    data.BestDepth = bestDepth;
    data.Stars = std::get<std::int32_t>(values[1]);
    const auto& levels = std::get<std::vector<std::int32_t>>(values[2]);  // length checked by the schema
    for (std::size_t i = 0; i < data.ParameterLevels.size(); ++i) data.ParameterLevels[i] = levels[i];
    return true;
}

std::filesystem::path SaveSystem::PathFor(std::string_view simpleName) {
    std::string name = "player_";
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which a plain char can hold. "PlayerProgress" ends up as "player_playerprogress.data".
    for (char c : simpleName) name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    name += ".data";
    return engine::DataFolder::Path() / name;
}

bool SaveSystem::WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    const engine::AtomicFile::WriteResult result = engine::AtomicFile::Write(path, bytes);
    if (!result.ok) engine::Log::Error("Progress not saved: " + result.error);
    return result.ok;
}

bool SaveSystem::ReadFile(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes) {
    engine::AtomicFile::ReadResult read = engine::AtomicFile::Read(path, MaxFileBytes);
    // Missing is tested before Ok() so that a first launch neither logs an error nor tries to move
    // a file that is not there.
    if (read.status == engine::AtomicFile::ReadStatus::Missing) return false;
    if (!read.Ok()) {
        SetAside(path, read.error);
        return false;
    }
    bytes = std::move(read.bytes);
    return true;
}

void SaveSystem::SetAside(const std::filesystem::path& path, const std::string& reason) {
    const engine::AtomicFile::MoveAsideResult moved = engine::AtomicFile::MoveAside(path);
    if (moved.ok) {
        engine::Log::Error("Cannot load " + path.string() + " (" + reason + "); kept it as " + moved.newPath.string());
    } else {
        engine::Log::Error("Cannot load " + path.string() + " (" + reason + "); " + moved.error);
    }
}

}  // namespace rw
