/*
 * Keeps typed values in a sorted map inside one static Store and moves them to and from a JSON
 * file. Open loads through Load and ParseEntries; the setters check their input and go through
 * Put, which, like the delete methods, calls MarkChanged. Save turns the map into bytes and writes
 * only when the dirty flag is set and a path is present. An empty path is how the store is put in
 * memory-only mode, so the error branches of Open clear it to stop later writes.
 */
#include "engine/storage/Preferences.hpp"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <variant>
#include <vector>

#include "engine/diagnostics/Log.hpp"
#include "engine/storage/AtomicFile.hpp"

namespace engine {
namespace {

using Value = std::variant<int, float, std::string>;
using Entries = std::map<std::string, Value, std::less<>>;

constexpr int FormatVersion = 1;

// The flags work as a group: MarkChanged sets dirty and changedSinceFailure, Save clears the
// latter before each attempt, and failing stays set until a write succeeds or the store is
// forgotten.
struct Store {
    Entries entries;
    std::filesystem::path file;  // empty: in memory only
    bool dirty = false;          // entries differ from the file
    bool failing = false;        // the last write failed (said once; retried at the next change)
    bool changedSinceFailure = false;
};

// Built on first use, so a call made during static initialisation elsewhere still finds a
// constructed store.
Store& TheStore() {
    static Store store;
    return store;
}

void Forget() {
    Store& store = TheStore();
    store.entries.clear();
    store.file.clear();
    store.dirty = false;
    store.failing = false;
    store.changedSinceFailure = false;
}

/// Fills `entries` from a preferences document. Returns why the document as a whole is unusable (then
/// nothing is taken), else empty; entries that are not well formed are skipped and described in `dropped`.
std::string ParseEntries(const nlohmann::json& json, Entries& entries, std::vector<std::string>& dropped) {
    // The whole-document checks return before anything is added, so a non-empty result leaves
    // entries as it was passed in.
    if (!json.is_object()) return "not a JSON object";
    const auto format = json.find("format");
    if (format == json.end() || !format->is_number_integer() || format->get<std::int64_t>() != FormatVersion)
        return "unknown format";
    const auto list = json.find("entries");
    if (list == json.end() || !list->is_object()) return "no entries object";
    for (const auto& [key, entry] : list->items()) {
        // Keys come from the file and may be huge or hold line breaks, so the log gets at most 64
        // bytes with control characters replaced.
        std::string shown = key.substr(0, 64);
        std::replace_if(
            shown.begin(), shown.end(), [](unsigned char c) { return c < 0x20; }, '?');  // one line
        auto drop = [&](const char* why) { dropped.push_back("entry \"" + shown + "\": " + why); };
        // Only accepted entries count towards the limit; dropped ones do not use up room.
        if (entries.size() >= Preferences::MaxEntries) {
            drop("too many entries");
            continue;
        }
        if (key.empty() || key.size() > Preferences::MaxKeyBytes) {
            drop("bad key length");
            continue;
        }
        if (!entry.is_object()) {
            drop("not an object");
            continue;
        }
        const auto type = entry.find("type");
        const auto value = entry.find("value");
        if (type == entry.end() || !type->is_string() || value == entry.end()) {
            drop("no type or value");
            continue;
        }
        const auto& typeName = type->get_ref<const std::string&>();
        if (typeName == "int") {
            if (!value->is_number_integer()) {
                drop("not an integer");
                continue;
            }
            // The parser stores non-negative integers as unsigned, and these must be compared as
            // unsigned. Read as int64_t, 18446744073709551615 would turn into -1 and pass the
            // range test.
            const bool fits = value->is_number_unsigned()
                                  ? value->get<std::uint64_t>() <= INT_MAX
                                  : value->get<std::int64_t>() >= INT_MIN && value->get<std::int64_t>() <= INT_MAX;
            if (!fits) {
                drop("integer out of range");
                continue;
            }
            entries.emplace(key, static_cast<int>(value->get<std::int64_t>()));
        } else if (typeName == "float") {
            // Integer literals are accepted too, so a hand-written 3 loads as 3.0f.
            if (!value->is_number()) {
                drop("not a number");
                continue;
            }
            const double number = value->get<double>();
            // The check is made on the double, before narrowing: 1e39 is finite as a double but
            // beyond FLT_MAX, and converting it to float would be undefined behaviour.
            if (!std::isfinite(number) || std::fabs(number) > FLT_MAX) {
                drop("float out of range");
                continue;
            }
            entries.emplace(key, static_cast<float>(number));
        } else if (typeName == "string") {
            if (!value->is_string()) {
                drop("not a string");
                continue;
            }
            const auto& text = value->get_ref<const std::string&>();
            if (text.size() > Preferences::MaxStringBytes) {
                drop("string too long");
                continue;
            }
            entries.emplace(key, text);
        } else {
            drop("unknown type");
        }
    }
    return {};
}

/// What loading the file found.
struct Loaded {
    // Open acts on this: Fine keeps the file in use, Unreadable gives up the path, and Damaged
    // moves the file aside first.
    enum class Outcome { Fine, Unreadable, Damaged } outcome = Outcome::Fine;
    std::string problem;  // for Unreadable and Damaged
};

/// Loads `file` into `entries`. Fine also for a missing file (the first launch). Unreadable: the file could
/// not be read now and may well be sound. Damaged: the bytes are not (all) a preferences document; the
/// well-formed entries of a partly damaged file are loaded all the same.
Loaded Load(const std::filesystem::path& file, Entries& entries) {
    using Outcome = Loaded::Outcome;
    AtomicFile::ReadResult read = AtomicFile::Read(file, Preferences::MaxFileBytes);
    if (read.status == AtomicFile::ReadStatus::Missing) return {};
    if (read.status == AtomicFile::ReadStatus::Failed) return {Outcome::Unreadable, read.error};
    // Any remaining status that is not Ok counts as damage, so Open will try to move the file
    // aside.
    if (!read.Ok()) return {Outcome::Damaged, read.error};
    // With exceptions turned off, a syntax error gives a discarded value instead of a throw.
    const nlohmann::json json = nlohmann::json::parse(read.bytes.begin(), read.bytes.end(), nullptr, false);
    if (json.is_discarded()) return {Outcome::Damaged, "not valid JSON"};
    std::vector<std::string> dropped;
    if (std::string problem = ParseEntries(json, entries, dropped); !problem.empty()) {
        entries.clear();
        return {Outcome::Damaged, problem};
    }
    if (dropped.empty()) return {};
    std::string problem = dropped.front();
    // Only the first problem is spelled out, to keep the log to one line. With three dropped
    // entries the text is the first reason, then "and 2 more bad entries".
    if (dropped.size() > 1) problem += " and " + std::to_string(dropped.size() - 1) + " more bad entries";
    problem += "; kept the " + std::to_string(entries.size()) + " good ones";
    return {Outcome::Damaged, problem};
}

nlohmann::json ToJson(const Entries& entries) {
    // Made an object explicitly, because a default json value is null: an empty store would then
    // be written without an entries object, and ParseEntries would refuse the file.
    nlohmann::json list = nlohmann::json::object();
    for (const auto& [key, value] : entries) {
        if (const int* number = std::get_if<int>(&value)) {
            list[key] = {{"type", "int"}, {"value", *number}};
        } else if (const float* single = std::get_if<float>(&value)) {
            // A double holds the float exactly, and the shortest text of that double reads back to it.
            list[key] = {{"type", "float"}, {"value", static_cast<double>(*single)}};
        } else {
            // The last branch relies on Value having exactly three alternatives. A fourth one
            // would make std::get throw here, so a new type needs its own branch both here and in
            // ParseEntries.
            list[key] = {{"type", "string"}, {"value", std::get<std::string>(value)}};
        }
    }
    return {{"format", FormatVersion}, {"entries", std::move(list)}};
}

// Every change to the entries after loading has to end here; otherwise Save sees a clean store and
// skips the write.
void MarkChanged() {
    Store& store = TheStore();
    store.dirty = true;
    store.changedSinceFailure = true;
}

// Used by the setters only. Lookups and deletes need no check, since a key that was never let in
// is simply not found.
bool KeyAllowed(std::string_view key) {
    if (!key.empty() && key.size() <= Preferences::MaxKeyBytes) return true;
    Log::Error("Preferences: refused a key of " + std::to_string(key.size()) + " bytes");
    return false;
}

// Expects a key and value the setter has already checked.
void Put(std::string_view key, Value value) {
    Store& store = TheStore();
    const auto it = store.entries.find(key);
    if (it != store.entries.end()) {
        // Setting an equal value does not make the store dirty, so code may set the same value
        // every frame without causing writes. The comparison includes the type: int 1 and float
        // 1.0 differ, and the entry is replaced.
        if (it->second == value) return;
        it->second = std::move(value);
    } else {
        // The limit applies to new keys only; a full store still accepts new values for the keys
        // it has.
        if (store.entries.size() >= Preferences::MaxEntries) {
            Log::Error("Preferences: the store is full; refused \"" + std::string(key) + "\"");
            return;
        }
        store.entries.emplace(std::string(key), std::move(value));
    }
    MarkChanged();
}

// Gives null both for a missing key and for a value of another type, which is why the getters need
// just one test. The pointer leads into the map, so it must be used before the entry is changed or
// erased.
template <class T>
const T* Find(std::string_view key) {
    const Store& store = TheStore();
    const auto it = store.entries.find(key);
    return it == store.entries.end() ? nullptr : std::get_if<T>(&it->second);
}

}  // namespace

void Preferences::Open(std::filesystem::path file) {
    // Must run before the path is replaced, so that pending changes go to the old file.
    if (!TheStore().file.empty()) Close();
    // Still needed when no file was open: values set in memory would otherwise mix with the loaded
    // ones.
    Forget();
    Store& store = TheStore();
    store.file = std::move(file);
    AtomicFile::RemoveTemporaries(store.file);  // left by a write that a crash cut short

    // Loading fills the map directly and leaves dirty unset, so a sound file is not rewritten, and
    // a missing one is not created until something changes.
    const Loaded loaded = Load(store.file, store.entries);
    switch (loaded.outcome) {
        case Loaded::Outcome::Fine: return;
        case Loaded::Outcome::Unreadable:
            // Perhaps a passing fault: the file stays as it is and is not written over in this session.
            Log::Error("Preferences file " + store.file.string() + " cannot be read now (" + loaded.problem +
                       "); left it untouched and keeping preferences in memory only");
            // From here on Save returns true without writing, as for any store without a file.
            store.file.clear();
            return;
        case Loaded::Outcome::Damaged: break;
    }
    // Done before any write can happen, while the path still holds the damaged bytes.
    const AtomicFile::MoveAsideResult moved = AtomicFile::MoveAside(store.file);
    if (moved.ok) {
        Log::Error("Preferences file " + store.file.string() + " is damaged (" + loaded.problem + "); kept it as " +
                   moved.newPath.string());
        if (!store.entries.empty()) MarkChanged();  // the good entries get a sound file of their own
    } else {
        // Saving now would overwrite the only copy of the old values: stay in memory.
        Log::Error("Preferences file " + store.file.string() + " is damaged (" + loaded.problem + ") and " +
                   moved.error + "; preferences are kept in memory only");
        store.file.clear();
    }
}

// Save has to come first, as Forget clears both the entries and the path. The store ends up empty
// whatever Save returns.
void Preferences::Close() {
    Save();
    Forget();
}

const std::filesystem::path& Preferences::File() { return TheStore().file; }

// Strings are not checked for UTF-8 when set. The replace handler writes ill-formed bytes as
// U+FFFD, where the default handler would make dump throw.
std::vector<std::uint8_t> Preferences::Bytes() {
    const std::string text =
        ToJson(TheStore().entries).dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    return {text.begin(), text.end()};
}

// Call it with no change made since Bytes() was taken; a later change would be marked as saved too
// and stay out of the file until the next one.
void Preferences::MarkSaved() {
    Store& store = TheStore();
    if (store.failing) Log::Info("Preferences saved again to " + store.file.string());
    store.failing = false;
    store.dirty = false;
    store.changedSinceFailure = false;
}

// Parses into a local map, so the live store is untouched. It is stricter than Load: one dropped
// entry is enough for false.
bool Preferences::IsSoundFile(std::span<const std::uint8_t> bytes) {
    if (bytes.size() > MaxFileBytes) return false;
    const nlohmann::json json = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (json.is_discarded()) return false;
    Entries entries;
    std::vector<std::string> dropped;
    return ParseEntries(json, entries, dropped).empty() && dropped.empty();
}

// True also covers having nothing to write or no file. On failure dirty stays set, so the values
// remain due for writing.
bool Preferences::Save() {
    Store& store = TheStore();
    if (!store.dirty || store.file.empty()) return true;
    const std::vector<std::uint8_t> bytes = Bytes();
    // Cleared before the attempt, so that after a failure the flag speaks only of changes made
    // since.
    store.changedSinceFailure = false;
    const AtomicFile::WriteResult written = AtomicFile::Write(store.file, bytes);
    if (!written.ok) {
        // One line per spell of failures, not one per frame.
        if (!store.failing) Log::Error("Preferences not saved: " + written.error + " (will retry on the next change)");
        store.failing = true;
        return false;
    }
    if (store.failing) Log::Info("Preferences saved again to " + store.file.string());
    store.failing = false;
    store.dirty = false;
    return true;
}

bool Preferences::SaveChanges() {
    const Store& store = TheStore();
    // If the write fails in frame 1, frame 2 returns here without touching the disk; a SetInt that
    // changes a value in frame 3 sets changedSinceFailure, and the write is tried again.
    if (store.failing && !store.changedSinceFailure) return false;
    return Save();
}

int Preferences::GetInt(std::string_view key, int defaultValue) {
    const int* value = Find<int>(key);
    return value ? *value : defaultValue;
}

float Preferences::GetFloat(std::string_view key, float defaultValue) {
    const float* value = Find<float>(key);
    return value ? *value : defaultValue;
}

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) {
    const std::string* value = Find<std::string>(key);
    return value ? *value : std::string(defaultValue);
}

void Preferences::SetInt(std::string_view key, int value) {
    if (KeyAllowed(key)) Put(key, value);
}

void Preferences::SetFloat(std::string_view key, float value) {
    if (!KeyAllowed(key)) return;
    // JSON has no NaN or infinity: dump would write null, and the next load would drop the entry
    // as not a number.
    if (!std::isfinite(value)) {
        Log::Error("Preferences: refused a non-finite float for \"" + std::string(key) + "\"");
        return;
    }
    Put(key, value);
}

void Preferences::SetString(std::string_view key, std::string_view value) {
    if (!KeyAllowed(key)) return;
    // The same limit as in ParseEntries, which would drop a longer string at the next load.
    if (value.size() > MaxStringBytes) {
        Log::Error("Preferences: refused a string of " + std::to_string(value.size()) + " bytes for \"" +
                   std::string(key) + "\"");
        return;
    }
    Put(key, std::string(value));
}

// True for a value of any type, so a typed getter may still return its default for this key.
bool Preferences::HasKey(std::string_view key) { return TheStore().entries.contains(key); }

void Preferences::DeleteKey(std::string_view key) {
    Store& store = TheStore();
    const auto it = store.entries.find(key);
    // Deleting a missing key changes nothing and so causes no write.
    if (it == store.entries.end()) return;
    store.entries.erase(it);
    MarkChanged();
}

void Preferences::DeleteAll() {
    Store& store = TheStore();
    if (store.entries.empty()) return;
    store.entries.clear();
    MarkChanged();
}

void Preferences::ResetForTests() { Forget(); }

}  // namespace engine
