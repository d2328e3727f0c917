// A static place where game code reports named values for inspection ("Speed", "Level", ...).
// Reporting is free of effect: nothing is stored or allocated, so calls may sit on per-frame paths.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace rw {

class DebugWatcher {
public:
    DebugWatcher() = delete;

    static void SetBool(std::string_view key, bool value);
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);

private:
    template <class T>
    using Dictionary = std::map<std::string, T, std::less<>>;

    // Where a watching build would keep the latest value per key; stays empty here.
    template <class T, class V>
    static void Set(std::string_view key, V value, Dictionary<T>& dictionary) {
        (void)key;
        (void)value;
        (void)dictionary;
    }

    static Dictionary<bool> _bools;
    static Dictionary<int> _ints;
    static Dictionary<float> _floats;
    static Dictionary<std::string> _strings;
};

}  // namespace rw
