/*
 * Turns JSON values into checked floats, integers, colours and object references for the field
 * codecs. Each loader tests the JSON type before reading the value, and bad input leaves through
 * LoadContext::Fail, which throws ContentError and does not return, so the code after a check can
 * rely on it. Field paths are passed down and extended with an index for array elements, so the
 * message points at the exact element.
 */
#include "engine/core/Settings.hpp"

#include <cmath>
#include <cstdlib>

#include "engine/core/GameObject.hpp"

namespace engine {

GameObject* LoadContext::ResolveObject(const std::string& path, const std::string& fieldPath) const {
    // A context may be built with a null root; references cannot be resolved there, even for ".".
    if (!_root) Fail(fieldPath, "references need a document");
    Transform* t = _root->transform().Find(path);
    if (!t) Fail(fieldPath, "no object at path '" + path + "' in this document");
    return &t->object();
}

namespace detail {

const char* JsonTypeName(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return "a boolean";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned: return "an integer";
        case Json::value_t::number_float: return "a number";
        case Json::value_t::string: return "a string";
        case Json::value_t::array: return "an array";
        case Json::value_t::object: return "an object";
        default: return "something else";
    }
}

namespace {
/// The number as it reads in the file, for messages.
std::string Shown(const Json& j) { return j.dump(); }
}  // namespace

float ContentFloat(const Json& j, const LoadContext& c, const std::string& p) {
    if (!j.is_number()) c.Fail(p, std::string("expected a number, found ") + JsonTypeName(j) + " " + Shown(j));
    const double value = j.get<double>();
    // Checked as a double, before narrowing, so the float cast never sees a value outside the
    // limit.
    if (!std::isfinite(value) || std::fabs(value) > kMaxContentNumber)
        c.Fail(p, "number out of range, found " + Shown(j) + " (content numbers stay within -1e6..1e6)");
    return static_cast<float>(value);
}

long long ContentInteger(const Json& j, long long min, long long max, const LoadContext& c, const std::string& p) {
    if (!j.is_number_integer())
        c.Fail(p, std::string("expected an integer, found ") + JsonTypeName(j) + " " + Shown(j));
    // Unsigned values are compared as unsigned, because one above the signed maximum would turn
    // negative if read as long long first. For an int field, 3000000000 is compared with
    // 2147483647 and refused.
    const bool fits = j.is_number_unsigned() ? j.get<unsigned long long>() <= static_cast<unsigned long long>(max)
                                             : j.get<long long>() >= min && j.get<long long>() <= max;
    if (!fits)
        c.Fail(p, "integer out of range, found " + Shown(j) + " (" + std::to_string(min) + ".." + std::to_string(max) +
                      ")");
    return j.get<long long>();
}

// `out` must have room for `count` floats. Elements before a bad one are already written when this
// throws, so the colour loader passes a local array and leaves its target unchanged on failure.
void LoadFloats(const Json& j, float* out, int count, const LoadContext& c, const std::string& p) {
    if (!j.is_array() || static_cast<int>(j.size()) != count)
        c.Fail(p, "expected an array of " + std::to_string(count) + " numbers, found " + JsonTypeName(j));
    for (int i = 0; i < count; ++i) {
        out[i] = ContentFloat(j[static_cast<std::size_t>(i)], c, p + "[" + std::to_string(i) + "]");
    }
}

// Returns the first match in component order, or null, which the Ref codec reports as an error.
// The type test comes in as a function, so this needs no template.
Component* FindComponentOn(GameObject& o, const std::function<bool(Component*)>& match) {
    for (const auto& c : o.Components())
        if (match(c.get())) return c.get();
    return nullptr;
}

}  // namespace detail

void FieldCodec<Color>::Load(const Json& j, Color& v, const LoadContext& c, const std::string& p) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        auto hex = [&](std::size_t at) {
            char buf[3] = {s[at], s[at + 1], 0};
            char* end = nullptr;
            long value = std::strtol(buf, &end, 16);
            // Both characters must be consumed: "1G" stops after one digit and fails.
            if (end != buf + 2) c.Fail(p, "bad colour '" + s + "'");
            return static_cast<float>(value) / 255.0f;
        };
        // The length check must precede the indexing below, which reads up to s[8]. "#FF8000"
        // gives 255, 128 and 0, so about (1, 0.502, 0), with alpha 1.
        if (s.size() != 7 && s.size() != 9) c.Fail(p, "expected #RRGGBB or #RRGGBBAA, found '" + s + "'");
        if (s[0] != '#') c.Fail(p, "expected #RRGGBB or #RRGGBBAA, found '" + s + "'");
        v = {hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 1.0f};
        return;
    }
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        // Preset to 1 so that a three-number array keeps full alpha.
        float f[4] = {1, 1, 1, 1};
        detail::LoadFloats(j, f, static_cast<int>(j.size()), c, p);
        v = {f[0], f[1], f[2], f[3]};
        return;
    }
    c.Fail(p, std::string("expected a colour, found ") + detail::JsonTypeName(j));
}

}  // namespace engine
