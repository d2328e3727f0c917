/*
 * Turns the progress records into NRBF bytes and back, and keeps a session playable while its disk
 * reads or writes fail. A save goes through WriteFiles, which puts the bytes in the session's
 * memory before trying the disk. A load asks that memory first (Unsaved), then the file
 * (ReadFile), then the last good copy (Known). WriteFiles and ReadFile both start with
 * FinishInterruptedChanges, so a half-made change is dealt with before the files are touched. The
 * shared state is one Session, whose maps and sets use path strings as keys.
 */
#include "game/saves/SaveSystem.hpp"

#include <sys/stat.h>

#include <cctype>
#include <cmath>
#include <map>
#include <set>

#include "engine/diagnostics/Log.hpp"
#include "engine/storage/AtomicFile.hpp"
#include "engine/storage/DataFolder.hpp"
#include "engine/storage/Preferences.hpp"
#include "engine/storage/StorageSync.hpp"

namespace rw {
namespace {

using engine::NrbfKind;
using engine::NrbfValue;

constexpr std::string_view LibraryName = "Rootward, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

// The order is a contract: ToValues and FromValues address the values by position, Money at 0 and
// Level at 1.
constexpr engine::NrbfMember PlayerProgressMembers[] = {
    {"Money", NrbfKind::Int32},
    {"Level", NrbfKind::Int32},
};

// The array length comes from the struct, 5 at present, so resizing ParameterLevels also changes
// the length demanded of files already on disk.
constexpr engine::NrbfMember RootProgressMembers[] = {
    {"BestDepth", NrbfKind::Single},
    {"Stars", NrbfKind::Int32},
    {"ParameterLevels", NrbfKind::Int32Array,
     static_cast<int>(std::tuple_size_v<decltype(RootProgress::ParameterLevels)>)},
};

/// What this session remembers about the save files.
struct Session {
    std::set<std::string> checkedFolders;                      // interrupted changes finished there
    // Filled before a write is tried and erased only once it succeeds, so an entry here is newer
    // than the file and wins at the next load.
    std::map<std::string, std::vector<std::uint8_t>> unsaved;  // meant to be saved, not on disk
    // Holds the bytes as they were in the file, so a repaired record is kept unrepaired and
    // repaired again on each decode.
    std::map<std::string, std::vector<std::uint8_t>> known;    // last loaded from or saved to the file
    std::set<std::string> leftAlone;                           // could not be read: never written over
    bool failing = false;                                      // the last save failed (said once)
};

Session& TheSession() {
    static Session session;
    return session;
}

}  // namespace

const engine::NrbfSchema& SaveRecord<PlayerProgress>::Schema() {
    static const engine::NrbfSchema schema{LibraryName, "Rootward.GameManager+PlayerProgress", PlayerProgressMembers};
    return schema;
}

std::vector<NrbfValue> SaveRecord<PlayerProgress>::ToValues(const PlayerProgress& data) {
    return {NrbfValue(std::int32_t{data.Money}), NrbfValue(std::int32_t{data.Level})};
}

// Accepts any two Int32 values, negative ones included; a caller that needs limits has to apply
// them itself.
bool SaveRecord<PlayerProgress>::FromValues(std::span<const NrbfValue> values, PlayerProgress& data, std::string&,
                                            std::string&) {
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

// A bad depth does not fail the load: a record with depth NaN and 3 stars comes back as depth 0
// with 3 stars, returns true, and TryLoadData logs the note.
bool SaveRecord<RootProgress>::FromValues(std::span<const NrbfValue> values, RootProgress& data, std::string&,
                                          std::string& repaired) {
    const float bestDepth = std::get<float>(values[0]);
    data.BestDepth = bestDepth;
    if (!std::isfinite(bestDepth)) {
        repaired = "BestDepth " + std::to_string(bestDepth) + " is not a finite number, read as 0";
        data.BestDepth = 0.0f;
    }
    data.Stars = std::get<std::int32_t>(values[1]);
    const auto& levels = std::get<std::vector<std::int32_t>>(values[2]);  // length checked by the schema
    for (std::size_t i = 0; i < data.ParameterLevels.size(); ++i) data.ParameterLevels[i] = levels[i];
    return true;
}

std::filesystem::path SaveSystem::PathFor(std::string_view simpleName) {
    std::string name = "player_";
    // std::tolower is undefined for negative values, which a plain char can hold, hence the cast.
    // "RootProgress" becomes "player_rootprogress.data".
    for (char c : simpleName) name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    name += ".data";
    return engine::DataFolder::Path() / name;
}

std::filesystem::path SaveSystem::PendingChangePath() { return engine::DataFolder::Path() / "player_saves.pending"; }

// lstat does not follow links, so even a link to nothing counts as a file. Progress held only in
// memory does not count.
bool SaveSystem::HasSavedProgress() {
    struct stat info {};
    return ::lstat(PathOf<PlayerProgress>().c_str(), &info) == 0 || ::lstat(PathOf<RootProgress>().c_str(), &info) == 0;
}

void SaveSystem::FinishInterruptedChanges() {
    Session& session = TheSession();
    const std::string folder = engine::DataFolder::Path().string();
    // Marked before the work is done, so a change that cannot be finished is logged once and not
    // tried again for this folder in the session.
    if (!session.checkedFolders.insert(folder).second) return;
    // The lambda below picks the decoder by position in this array, so the order must stay:
    // player, root, preferences.
    const std::filesystem::path targets[] = {PathOf<PlayerProgress>(), PathOf<RootProgress>(), PreferencesPath()};
    // A change is finished only with bytes that decode as the file they replace.
    const auto decodes = [&targets](const std::filesystem::path& target, std::span<const std::uint8_t> bytes) {
        if (target == targets[2]) return engine::Preferences::IsSoundFile(bytes);
        std::string ignored;
        if (target == targets[0]) {
            PlayerProgress player;
            // Decoding with repairs is good enough here: a root record with a non-finite depth
            // still passes.
            return Decode(bytes, player, ignored);
        }
        RootProgress roots;
        return target == targets[1] && Decode(bytes, roots, ignored);
    };
    std::string error;
    if (!engine::AtomicFile::CompletePending(PendingChangePath(), targets, decodes, error)) engine::Log::Error(error);
}

std::filesystem::path SaveSystem::PreferencesPath() { return engine::DataFolder::Path() / "preferences.json"; }

// In the fallback the preferences are saved only if the records were, since && stops at the first
// failure.
bool SaveSystem::SaveDataAndPreferences(const PlayerProgress& player, const RootProgress& root) {
    const std::filesystem::path& preferences = engine::Preferences::File();
    // Only the game's own preferences file can join a change of the saves (one folder, one journal).
    if (preferences.empty() || preferences != PreferencesPath())
        return SaveData(player, root) && engine::Preferences::Save();
    if (!WriteFiles({{PathOf<PlayerProgress>(), Encode(player)},
                     {PathOf<RootProgress>(), Encode(root)},
                     {preferences, engine::Preferences::Bytes()}}))
        return false;
    // Must follow the successful write: marking earlier would let the store take unsaved
    // preferences for saved ones.
    engine::Preferences::MarkSaved();
    return true;
}

bool SaveSystem::WriteFiles(std::vector<FileToWrite> files) {
    FinishInterruptedChanges();
    Session& session = TheSession();
    // Whatever happens on disk, the rest of the session goes on from these values.
    bool refused = false;
    // Runs to the end even after a refusal, so that every file's new bytes are in memory for later
    // loads.
    for (const FileToWrite& file : files) {
        session.unsaved[file.path.string()] = file.bytes;
        refused = refused || session.leftAlone.contains(file.path.string());
    }
    // One file left alone stops the whole group. If the root file is unreadable, the player file
    // is not written either, and the two on disk do not drift apart.
    if (refused) {
        engine::StorageSync::ReportFailure();  // logged when the file was left alone; the player is told
        return false;
    }

    engine::AtomicFile::WriteResult result;
    // A single file is replaced atomically by itself; only a group needs the pending-change file
    // to stay consistent after a crash.
    if (files.size() == 1) {
        result = engine::AtomicFile::Write(files[0].path, files[0].bytes);
    } else {
        std::vector<engine::AtomicFile::FileBytes> parts;
        for (const FileToWrite& file : files) parts.push_back({file.path, file.bytes});
        result = engine::AtomicFile::WriteTogether(parts, PendingChangePath());
    }
    if (!result.ok) {
        // The flag silences only repeated log lines; the failure is still reported on each failed
        // save.
        if (!session.failing)
            engine::Log::Error("Progress not saved: " + result.error +
                               "; the game goes on with it and tries again at the next save");
        session.failing = true;
        engine::StorageSync::ReportFailure();
        return false;
    }
    // From here on loads go to the disk again, with these bytes as the fallback should a read
    // fail.
    for (const FileToWrite& file : files) {
        session.unsaved.erase(file.path.string());
        session.known[file.path.string()] = file.bytes;
    }
    if (session.failing) engine::Log::Info("Progress saved again in " + files[0].path.parent_path().string());
    session.failing = false;
    return true;
}

bool SaveSystem::Unsaved(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes) {
    const Session& session = TheSession();
    const auto it = session.unsaved.find(path.string());
    if (it == session.unsaved.end()) return false;
    bytes = it->second;
    return true;
}

bool SaveSystem::Known(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes) {
    const Session& session = TheSession();
    const auto it = session.known.find(path.string());
    if (it == session.known.end()) return false;
    bytes = it->second;
    return true;
}

void SaveSystem::Remember(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    TheSession().known[path.string()] = bytes;
}

bool SaveSystem::ReadFile(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes) {
    FinishInterruptedChanges();
    Session& session = TheSession();
    // Checked before reading, so the file is not tried again and its error is not logged twice.
    if (session.leftAlone.contains(path.string())) return false;
    engine::AtomicFile::ReadResult read = engine::AtomicFile::Read(path, MaxFileBytes);
    // Not an error, and TryLoadData still asks Known afterwards: a file deleted in mid-session is
    // served from the copy in memory.
    if (read.status == engine::AtomicFile::ReadStatus::Missing) return false;
    // Must come before the general failure case, which would put the path in leftAlone and block
    // saves for the rest of the session.
    if (read.status == engine::AtomicFile::ReadStatus::Failed && session.known.contains(path.string())) {
        // What is on disk is what this session read or wrote: the game goes on from its own copy.
        engine::Log::Error("Cannot read " + path.string() + " now (" + read.error +
                           "); going on with the progress this session loaded and saved");
        return false;
    }
    if (read.status == engine::AtomicFile::ReadStatus::Failed) {
        session.leftAlone.insert(path.string());
        engine::Log::Error("Cannot read " + path.string() + " now (" + read.error +
                           "); left it untouched, playing on defaults and not saving over it in this session");
        return false;
    }
    if (!read.Ok()) {
        SetAside(path, read.error);
        return false;
    }
    bytes = std::move(read.bytes);
    return true;
}

// Once the move succeeds the path is free, and the next save creates a new file there. If it
// fails, WriteFiles refuses the path and ReadFile skips it.
void SaveSystem::SetAside(const std::filesystem::path& path, const std::string& reason) {
    const engine::AtomicFile::MoveAsideResult moved = engine::AtomicFile::MoveAside(path);
    if (moved.ok) {
        engine::Log::Error("Cannot load " + path.string() + " (" + reason + "); kept it as " + moved.newPath.string());
    } else {
        // Writing over it would lose the only copy of its bytes.
        TheSession().leftAlone.insert(path.string());
        engine::Log::Error("Cannot load " + path.string() + " (" + reason + "); " + moved.error +
                           "; not saving over it in this session");
    }
}

// Only logs: the file keeps its old bytes until the next save writes the repaired value.
void SaveSystem::LogRepaired(const std::filesystem::path& path, const std::string& repaired) {
    engine::Log::Error("Loaded " + path.string() + " with a repair: " + repaired);
}

void SaveSystem::ResetForTests() { TheSession() = {}; }

}  // namespace rw
