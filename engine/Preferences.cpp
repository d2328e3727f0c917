/*
 * Keeps typed key-value settings in one process-wide map and mirrors them to a JSON file. Open
 * loads the file, the getters and setters work on the map alone, and Save writes it back when the
 * dirty flag says it differs. A document is accepted whole or not at all, so the setters enforce
 * the same limits on keys, strings and entry count as the parser; otherwise one saved value could
 * make the next load reject everything. With no file path the store works in memory and Save
 * writes nothing.
 */
#include "engine/Preferences.hpp"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <variant>

#include "engine/AtomicFile.hpp"
#include "engine/Log.hpp"

namespace engine {
namespace {

using Value = std::variant<int, float, std::string>;
using Entries = std::map<std::string, Value, std::less<>>;

// Written by ToJson and demanded by ParseEntries: with a new number, existing files are refused
// and moved aside by Open.
constexpr int FormatVersion = 1;

struct Store {
    Entries entries;
    std::filesystem::path file;  // empty: in memory only
    bool dirty = false;          // entries differ from the file
};

Store& TheStore() {
    static Store store;
    return store;
}

void Forget() {
    Store& store = TheStore();
    store.entries.clear();
    store.file.clear();
    store.dirty = false;
}

/// Why `json` is not a valid preferences document, or empty when it is; fills `entries` on success.
std::string ParseEntries(const nlohmann::json& json, Entries& entries) {
    if (!json.is_object()) return "not a JSON object";
    const auto format = json.find("format");
    if (format == json.end() || !format->is_number_integer() || format->get<std::int64_t>() != FormatVersion)
        return "unknown format";
    const auto list = json.find("entries");
    if (list == json.end() || !list->is_object()) return "no entries object";
    if (list->size() > Preferences::MaxEntries) return "too many entries";
    for (const auto& [key, entry] : list->items()) {
        std::string shown = key.substr(0, 64);
        std::replace_if(shown.begin(), shown.end(), [](unsigned char c) { return c < 0x20; }, '?');  // one line
        const std::string where = "entry \"" + shown + "\": ";
        if (key.empty() || key.size() > Preferences::MaxKeyBytes) return where + "bad key length";
        if (!entry.is_object()) return where + "not an object";
        const auto type = entry.find("type");
        const auto value = entry.find("value");
        if (type == entry.end() || !type->is_string() || value == entry.end()) return where + "no type or value";
        const auto& typeName = type->get_ref<const std::string&>();
        if (typeName == "int") {
            if (!value->is_number_integer()) return where + "not an integer";
            // The parser stores non-negative integers as unsigned, so those are compared as
            // unsigned: 18446744073709551615 read as int64 would become -1 and pass. 2147483648 is
            // refused, -2147483648 is accepted.
            const bool fits = value->is_number_unsigned() ? value->get<std::uint64_t>() <= INT_MAX
                                                          : value->get<std::int64_t>() >= INT_MIN &&
                                                                value->get<std::int64_t>() <= INT_MAX;
            if (!fits) return where + "integer out of range";
            entries.emplace(key, static_cast<int>(value->get<std::int64_t>()));
        } else if (typeName == "float") {
            if (!value->is_number()) return where + "not a number";
            const double number = value->get<double>();
            // Checked before the cast, since converting a double beyond the float range is
            // undefined; 1e39 is refused here.
            if (!std::isfinite(number) || std::fabs(number) > FLT_MAX) return where + "float out of range";
            entries.emplace(key, static_cast<float>(number));
        } else if (typeName == "string") {
            if (!value->is_string()) return where + "not a string";
            const auto& text = value->get_ref<const std::string&>();
            if (text.size() > Preferences::MaxStringBytes) return where + "string too long";
            entries.emplace(key, text);
        } else {
            return where + "unknown type";
        }
    }
    return {};
}

/// Why the file cannot be used, or empty when it was loaded (or is missing: the first launch).
std::string Load(const std::filesystem::path& file, Entries& entries) {
    AtomicFile::ReadResult read = AtomicFile::Read(file, Preferences::MaxFileBytes);
    if (read.status == AtomicFile::ReadStatus::Missing) return {};
    if (!read.Ok()) return read.error;
    // The false turns exceptions off: bad text gives a discarded value, tested on the next line.
    const nlohmann::json json = nlohmann::json::parse(read.bytes.begin(), read.bytes.end(), nullptr, false);
    if (json.is_discarded()) return "not valid JSON";
    std::string problem = ParseEntries(json, entries);
    // ParseEntries inserts as it goes, so a bad third entry would leave the first two behind.
    if (!problem.empty()) entries.clear();
    return problem;
}

nlohmann::json ToJson(const Entries& entries) {
    // An explicit object, so an empty store is written as {} and not as null, which ParseEntries
    // would refuse.
    nlohmann::json list = nlohmann::json::object();
    for (const auto& [key, value] : entries) {
        if (const int* number = std::get_if<int>(&value)) {
            list[key] = {{"type", "int"}, {"value", *number}};
        } else if (const float* single = std::get_if<float>(&value)) {
            // A double holds the float exactly, and the shortest text of that double reads back to it.
            list[key] = {{"type", "float"}, {"value", static_cast<double>(*single)}};
        } else {
            list[key] = {{"type", "string"}, {"value", std::get<std::string>(value)}};
        }
    }
    return {{"format", FormatVersion}, {"entries", std::move(list)}};
}

bool KeyAllowed(std::string_view key) {
    if (!key.empty() && key.size() <= Preferences::MaxKeyBytes) return true;
    Log::Error("Preferences: refused a key of " + std::to_string(key.size()) + " bytes");
    return false;
}

// Marks the store dirty only on a real change. The variant compares the type before the value, so
// writing float 1 over int 1 replaces the entry and its type. The entry limit applies to new keys
// only: a full store still takes new values for existing ones.
void Put(std::string_view key, Value value) {
    Store& store = TheStore();
    const auto it = store.entries.find(key);
    if (it != store.entries.end()) {
        if (it->second == value) return;
        it->second = std::move(value);
    } else {
        if (store.entries.size() >= Preferences::MaxEntries) {
            Log::Error("Preferences: the store is full; refused \"" + std::string(key) + "\"");
            return;
        }
        store.entries.emplace(std::string(key), std::move(value));
    }
    store.dirty = true;
}

// Null both when the key is absent and when it holds another type; nothing is converted, so
// GetFloat on an int entry returns the default. The pointer goes into the map and ends with the
// entry.
template <class T>
const T* Find(std::string_view key) {
    const Store& store = TheStore();
    const auto it = store.entries.find(key);
    return it == store.entries.end() ? nullptr : std::get_if<T>(&it->second);
}

}  // namespace

// Saves and drops a store already open on a file, then loads the new one. A missing file gives
// empty preferences and is not created until a change is saved. An unusable file is moved aside so
// the path is free for a fresh one.
void Preferences::Open(std::filesystem::path file) {
    if (!TheStore().file.empty()) Close();
    Forget();
    Store& store = TheStore();
    store.file = std::move(file);

    const std::string problem = Load(store.file, store.entries);
    if (problem.empty()) return;
    const AtomicFile::MoveAsideResult moved = AtomicFile::MoveAside(store.file);
    if (moved.ok) {
        Log::Error("Preferences file " + store.file.string() + " is unreadable (" + problem + "); kept it as " +
                   moved.newPath.string() + " and started with empty preferences");
    } else {
        // Saving now would overwrite the only copy of the old values: stay in memory.
        Log::Error("Preferences file " + store.file.string() + " is unreadable (" + problem + ") and " +
                   moved.error + "; preferences are kept in memory only");
        // Without a path Save returns true and writes nothing.
        store.file.clear();
    }
}

void Preferences::Close() {
    Save();
    Forget();
}

// Returns true also when there was nothing to write or no file is set, so true does not prove that
// the values are on disk. After a failed write dirty stays set and the next call tries again.
bool Preferences::Save() {
    Store& store = TheStore();
    if (!store.dirty || store.file.empty()) return true;
    // The setters do not check for UTF-8; with `replace`, dump writes a replacement character for
    // invalid bytes instead of throwing.
    const std::string text =
        ToJson(store.entries).dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    const auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    const AtomicFile::WriteResult written = AtomicFile::Write(store.file, bytes);
    if (!written.ok) {
        Log::Error("Preferences not saved: " + written.error);
        return false;
    }
    store.dirty = false;
    return true;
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
    // JSON has no NaN or infinity: dump would write null, and the next Load would refuse the whole
    // file over "not a number".
    if (!std::isfinite(value)) {
        Log::Error("Preferences: refused a non-finite float for \"" + std::string(key) + "\"");
        return;
    }
    Put(key, value);
}

void Preferences::SetString(std::string_view key, std::string_view value) {
    if (!KeyAllowed(key)) return;
    if (value.size() > MaxStringBytes) {
        Log::Error("Preferences: refused a string of " + std::to_string(value.size()) + " bytes for \"" +
                   std::string(key) + "\"");
        return;
    }
    Put(key, std::string(value));
}

bool Preferences::HasKey(std::string_view key) { return TheStore().entries.contains(key); }

void Preferences::DeleteKey(std::string_view key) {
    Store& store = TheStore();
    const auto it = store.entries.find(key);
    if (it == store.entries.end()) return;
    store.entries.erase(it);
    store.dirty = true;
}

void Preferences::DeleteAll() {
    Store& store = TheStore();
    if (store.entries.empty()) return;
    store.entries.clear();
    store.dirty = true;
}

// Drops the map, the path and any unsaved changes without touching the file.
void Preferences::ResetForTests() { Forget(); }

}  // namespace engine
