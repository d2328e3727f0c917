// The game's on-screen texts in every language it speaks, from one content table, and the language
// in use. A text is found by its key ("settings.sound"); "{0}" in a text stands for the one value a
// caller puts in (Format). Switching the language raises Changed, so labels that show a keyed text
// (Label's "textKey") and screens that compose texts in code show the new language at once.
//
// The table (JSON, a content file):
//   {"default": "zh",
//    "languages": [{"code": "zh", "name": "中文"}, {"code": "en", "name": "English"}],
//    "strings": {"settings.sound": {"zh": "声音", "en": "Sound"}, ...}}
// Every string has a non-empty text in every language; anything else is a ContentError naming the
// file and the field. Before a table is loaded there are no languages and every key reads as itself.
// Main thread only.
#pragma once

#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.hpp"
#include "engine/core/Settings.hpp"

namespace engine {

class Localization {
public:
    Localization() = delete;

    struct Language {
        std::string code;  // "en": the language part of a locale name
        std::string name;  // the language's name in itself: "English"
    };

    /// Reads the table from a content file and uses its default language; ContentError when bad.
    static void Load(const std::string& contentPath);
    /// The same from a parsed document; `file` names it in errors.
    static void LoadFrom(const Json& table, const std::string& file);
    /// Forgets the table (tests).
    static void Unload();

    static const std::vector<Language>& Languages() { return _languages; }
    /// The code of the language in use; empty before a table is loaded.
    static const std::string& Current();
    /// Uses `code` and raises Changed; false (and nothing changes) for a language the table lacks.
    /// The language in use again does nothing.
    static bool SetLanguage(std::string_view code);
    static bool HasLanguage(std::string_view code);
    /// The language that follows the current one in the table, round to the first.
    static const std::string& NextLanguage();
    /// The first of the system's preferred locales ("en_US", "zh-Hans-CN", "fr") whose language the
    /// table has, else the table's default.
    static const std::string& Choose(std::span<const std::string> preferredLocales);

    /// The text of `key` in the language in use; `key` itself when the table has no such string.
    static std::string_view Text(std::string_view key);
    /// Whether the table has a string `key`.
    static bool Has(std::string_view key);
    /// Text(key) with every "{0}" replaced by `value`.
    static std::string Format(std::string_view key, std::string_view value);
    /// The same into `out`, whose room is reused: texts that change every frame allocate nothing.
    static void FormatInto(std::string& out, std::string_view key, std::string_view value);

    /// Calls `visit` with every text of the table, in every language.
    template <class F>
    static void ForEachText(F&& visit) {
        for (const auto& [key, texts] : _strings)
            for (const std::string& text : texts) visit(std::string_view(text));
    }
    /// Raised after the language changed.
    static Event<>& Changed();

private:
    static inline std::vector<Language> _languages;
    static inline std::size_t _current = 0;
    static inline std::size_t _default = 0;
    // Key → its text in each language, in the order of _languages.
    static inline std::map<std::string, std::vector<std::string>, std::less<>> _strings;
};

}  // namespace engine
