/*
 * Loads a table of texts, checks it completely and answers lookups from it in the current
 * language. _current and _default are indexes into _languages, and each row of _strings holds its
 * texts in that same order, so the three must be replaced together. LoadFrom and SetLanguage raise
 * Changed once the new state is in place. Choose and NextLanguage only return a code; the caller
 * passes it to SetLanguage to switch. References and views handed out point into the table and end
 * with the next load or Unload.
 */
#include "engine/content/Localization.hpp"

#include <algorithm>
#include <cctype>

#include "engine/content/Content.hpp"

namespace engine {
namespace {
// A named object, because the functions that answer with it return a reference.
const std::string kNone;

/// "en_US.UTF-8", "en-GB", "EN" → "en".
std::string LanguagePart(std::string_view locale) {
    std::string out;
    for (const char c : locale) {
        if (c == '_' || c == '-' || c == '.' || c == '@') break;
        // tolower is undefined for negative values, which a plain char may hold for non-ASCII
        // bytes, hence the cast.
        out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

// Returns a reference into object, so the document must outlive its use. path names the enclosing
// field and is empty at the top level.
const Json& Member(const Json& object, const char* name, const std::string& file, const std::string& path) {
    if (!object.is_object() || !object.contains(name))
        throw ContentError(file, path, std::string("missing \"") + name + "\"");
    return object.at(name);
}

std::string NonEmptyString(const Json& value, const std::string& file, const std::string& path) {
    // The type is tested first because get_ref throws its own error on a value that is not a
    // string.
    if (!value.is_string() || value.get_ref<const std::string&>().empty())
        throw ContentError(file, path, "wants a text that is not empty");
    return value.get<std::string>();
}
}  // namespace

void Localization::Load(const std::string& contentPath) { LoadFrom(Content::ReadJson(contentPath), contentPath); }

// Everything is built in local variables and moved into place at the end, so a ContentError on the
// way leaves the previous table in use.
void Localization::LoadFrom(const Json& table, const std::string& file) {
    std::vector<Language> languages;
    const Json& list = Member(table, "languages", file, "");
    if (!list.is_array() || list.empty()) throw ContentError(file, "languages", "wants at least one language");
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string path = "languages[" + std::to_string(i) + "]";
        Language language{NonEmptyString(Member(list[i], "code", file, path), file, path + ".code"),
                          NonEmptyString(Member(list[i], "name", file, path), file, path + ".name")};
        for (const Language& other : languages)
            if (other.code == language.code)
                throw ContentError(file, path + ".code", "\"" + language.code + "\" twice");
        languages.push_back(std::move(language));
    }
    const std::string defaultCode = NonEmptyString(Member(table, "default", file, ""), file, "default");
    const auto found =
        std::find_if(languages.begin(), languages.end(), [&](const Language& l) { return l.code == defaultCode; });
    if (found == languages.end()) throw ContentError(file, "default", "\"" + defaultCode + "\" is not a language");
    // With languages zh, en and the default "en" this is 1.
    const auto defaultIndex = static_cast<std::size_t>(found - languages.begin());

    std::map<std::string, std::vector<std::string>, std::less<>> strings;
    const Json& texts = Member(table, "strings", file, "");
    if (!texts.is_object()) throw ContentError(file, "strings", "wants an object of keys");
    for (const auto& [key, perLanguage] : texts.items()) {
        std::vector<std::string> row;
        // Going by languages, not by the JSON's own order, puts text i of the row under language
        // i. Texts for languages that are not listed are ignored.
        for (const Language& language : languages) {
            const std::string path = "strings." + key + "." + language.code;
            if (!perLanguage.is_object() || !perLanguage.contains(language.code))
                throw ContentError(file, "strings." + key, "no text in \"" + language.code + "\"");
            row.push_back(NonEmptyString(perLanguage.at(language.code), file, path));
        }
        strings.emplace(key, std::move(row));
    }

    _languages = std::move(languages);
    _strings = std::move(strings);
    _default = defaultIndex;
    // A load goes back to the default language; a choice made earlier has to be set again.
    _current = _default;
    Changed().Invoke();
}

// Does not raise Changed; from here on each key reads as itself.
void Localization::Unload() {
    _languages.clear();
    _strings.clear();
    _current = _default = 0;
}

const std::string& Localization::Current() { return _languages.empty() ? kNone : _languages[_current].code; }

bool Localization::HasLanguage(std::string_view code) {
    return std::any_of(_languages.begin(), _languages.end(), [&](const Language& l) { return l.code == code; });
}

bool Localization::SetLanguage(std::string_view code) {
    for (std::size_t i = 0; i < _languages.size(); ++i) {
        if (_languages[i].code != code) continue;
        // Choosing the language in use succeeds without raising Changed.
        if (i != _current) {
            _current = i;
            Changed().Invoke();
        }
        return true;
    }
    return false;
}

const std::string& Localization::NextLanguage() {
    // With 3 languages and _current 2, (2 + 1) % 3 gives 0, the first. A single language is
    // followed by itself.
    return _languages.empty() ? kNone : _languages[(_current + 1) % _languages.size()].code;
}

const std::string& Localization::Choose(std::span<const std::string> preferredLocales) {
    if (_languages.empty()) return kNone;
    for (const std::string& locale : preferredLocales) {
        const std::string language = LanguagePart(locale);
        for (const Language& l : _languages)
            if (l.code == language) return l.code;
    }
    return _languages[_default].code;
}

std::string_view Localization::Text(std::string_view key) {
    const auto found = _strings.find(key);
    // When the key itself is returned, the view lasts only as long as the caller's string.
    if (found == _strings.end() || _current >= found->second.size()) return key;
    return found->second[_current];
}

bool Localization::Has(std::string_view key) { return _strings.find(key) != _strings.end(); }

std::string Localization::Format(std::string_view key, std::string_view value) {
    std::string text;
    FormatInto(text, key, value);
    return text;
}

void Localization::FormatInto(std::string& out, std::string_view key, std::string_view value) {
    out.assign(Text(key));
    static constexpr std::string_view kSlot = "{0}";
    // The search goes on behind the inserted value, so a "{0}" inside value stays as it is and the
    // loop ends. "{0}/{0}" with "10" becomes "10/{0}", the search resumes at 2, finds the slot at
    // 3 and gives "10/10".
    for (std::size_t at = out.find(kSlot); at != std::string::npos; at = out.find(kSlot, at + value.size()))
        out.replace(at, kSlot.size(), value);
}

Event<>& Localization::Changed() {
    static Event<> changed;
    return changed;
}

}  // namespace engine
