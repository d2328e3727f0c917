// Declared settings of components and plain records, loaded from content JSON and copied when a
// template is instanced.
//
//   static void DescribeSettings(engine::Schema<GrowRoot>& s) {
//       s.Field("_width", &GrowRoot::_width);            // required
//       s.Optional("_obsticles", &GameManager::_obsticles); // may be left out
//   }
//
// A field type T is supported through FieldCodec<T>: numbers, bools, strings, vectors, colours,
// enums by name (NamedEnumCodec), std::vector of any supported type, plain records that declare
// `DescribeFields(Schema<R>&)`, references to objects and components inside the same document
// (`Ref<T>`, a slash path of names), templates (`TemplateRef`, a content path) and shared assets
// (`std::shared_ptr<const T>`).
// Bad content raises ContentError naming the file and the field path.
#pragma once

#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"

namespace engine {

class GameObject;

using Json = nlohmann::json;

/// Bad content: the message names the file and the path of the field inside it.
class ContentError : public std::runtime_error {
public:
    ContentError(const std::string& file, const std::string& path, const std::string& message)
        : std::runtime_error(file + ": " + (path.empty() ? "" : path + ": ") + message) {}
};

/// Maps objects and components of a template to those of its copy while instancing.
class RefRemap {
public:
    void Add(const GameObject* from, GameObject* to) { _objects[from] = to; }
    void Add(const Component* from, Component* to) { _components[from] = to; }
    GameObject* Map(GameObject* p) const {
        auto it = _objects.find(p);
        return it == _objects.end() ? p : it->second;
    }
    /// The copy of a component inside the instanced tree, or the component itself when outside it.
    template <class T>
    T* Map(T* p) const {
        const Component* base = p;
        auto it = _components.find(base);
        return it == _components.end() ? p : dynamic_cast<T*>(it->second);
    }

private:
    std::unordered_map<const GameObject*, GameObject*> _objects;
    std::unordered_map<const Component*, Component*> _components;
};

/// What a field loader can see: the file, the document root for references, and the content folder.
class LoadContext {
public:
    LoadContext(std::string file, GameObject* documentRoot) : _file(std::move(file)), _root(documentRoot) {}
    const std::string& File() const { return _file; }
    GameObject* DocumentRoot() const { return _root; }
    [[noreturn]] void Fail(const std::string& path, const std::string& message) const {
        throw ContentError(_file, path, message);
    }
    /// The object at a slash path below the document root; "." is the root itself.
    GameObject* ResolveObject(const std::string& path, const std::string& fieldPath) const;

private:
    std::string _file;
    GameObject* _root;
};

template <class T, class Enable = void>
struct FieldCodec;  // Load(const Json&, T&, const LoadContext&, const std::string& path); Copy(src, dst, remap)

namespace detail {
const char* JsonTypeName(const Json& j);
inline std::string Join(const std::string& path, const std::string& name) {
    return path.empty() ? name : path + "." + name;
}
}  // namespace detail

/// The declared fields of a component or record type T.
template <class T>
class Schema {
public:
    /// One field: its member pointer kept as plain bytes beside two plain functions of its type. (A
    /// pair of lambdas a field, each in a std::function, was the largest part of the browser build's code.)
    struct Entry {
        using MemberBytes = std::ptrdiff_t;
        std::string name;
        bool required;
        MemberBytes member;
        void (*loadField)(T&, MemberBytes, const Json&, const LoadContext&, const std::string&);
        void (*copyField)(const T&, T&, MemberBytes, const RefRemap&);

        void load(T& t, const Json& j, const LoadContext& ctx, const std::string& path) const {
            loadField(t, member, j, ctx, path);
        }
        void copy(const T& src, T& dst, const RefRemap& remap) const { copyField(src, dst, member, remap); }
    };

    template <class F, class B>
    void Field(const char* name, F B::*member) {
        Add(name, member, true);
    }
    template <class F, class B>
    void Optional(const char* name, F B::*member) {
        Add(name, member, false);
    }

    const std::vector<Entry>& Entries() const { return _entries; }

    /// Loads the fields of an object node. Unknown keys and missing required fields are errors.
    void Load(T& target, const Json& node, const LoadContext& ctx, const std::string& path) const {
        if (!node.is_object()) ctx.Fail(path, std::string("expected an object, found ") + detail::JsonTypeName(node));
        for (auto it = node.begin(); it != node.end(); ++it) {
            bool known = false;
            for (const auto& e : _entries) known = known || e.name == it.key();
            if (!known) ctx.Fail(detail::Join(path, it.key()), "unknown setting");
        }
        for (const auto& e : _entries) {
            auto it = node.find(e.name);
            if (it == node.end()) {
                if (e.required) ctx.Fail(detail::Join(path, e.name), "missing");
                continue;
            }
            e.load(target, *it, ctx, detail::Join(path, e.name));
        }
    }

    void Copy(const T& src, T& dst, const RefRemap& remap) const {
        for (const auto& e : _entries) e.copy(src, dst, remap);
    }

private:
    template <class F>
    static F T::*Member(typename Entry::MemberBytes bytes) {
        F T::*m;
        std::memcpy(&m, &bytes, sizeof m);
        return m;
    }
    template <class F>
    static void LoadField(T& t, typename Entry::MemberBytes m, const Json& j, const LoadContext& ctx,
                          const std::string& p) {
        FieldCodec<F>::Load(j, t.*Member<F>(m), ctx, p);
    }
    template <class F>
    static void CopyField(const T& s, T& d, typename Entry::MemberBytes m, const RefRemap& r) {
        FieldCodec<F>::Copy(s.*Member<F>(m), d.*Member<F>(m), r);
    }

    template <class F, class B>
    void Add(const char* name, F B::*member, bool required) {
        static_assert(std::is_base_of_v<B, T>, "a setting must be a member of the type or a base");
        F T::*m = member;
        static_assert(sizeof m == sizeof(typename Entry::MemberBytes), "a data member pointer is one offset");
        typename Entry::MemberBytes bytes;
        std::memcpy(&bytes, &m, sizeof m);
        _entries.push_back(Entry{name, required, bytes, &LoadField<F>, &CopyField<F>});
    }

    std::vector<Entry> _entries;
};

/// The schema of a record type, built once from its DescribeFields.
template <class R>
const Schema<R>& RecordSchema() {
    static const Schema<R> schema = [] {
        Schema<R> s;
        R::DescribeFields(s);
        return s;
    }();
    return schema;
}

template <class R>
concept DescribedRecord = requires(Schema<R>& s) {
    R::DescribeFields(s);
};

// ---- codecs ----

template <class T>
struct PlainCopy {
    static void Copy(const T& s, T& d, const RefRemap&) { d = s; }
};

namespace detail {
/// No tuning value of the game comes near this; a number beyond it is a typo or an attack, and refused.
inline constexpr double kMaxContentNumber = 1e6;
/// A content number as a float: refused (naming the field and the value) when it is not a number, not
/// finite or beyond ±kMaxContentNumber.
float ContentFloat(const Json& j, const LoadContext& c, const std::string& p);
/// A content integer in [min, max], refused otherwise with its value.
long long ContentInteger(const Json& j, long long min, long long max, const LoadContext& c, const std::string& p);
}  // namespace detail

template <>
struct FieldCodec<float> : PlainCopy<float> {
    static void Load(const Json& j, float& v, const LoadContext& c, const std::string& p) {
        v = detail::ContentFloat(j, c, p);
    }
};
template <>
struct FieldCodec<int> : PlainCopy<int> {
    static void Load(const Json& j, int& v, const LoadContext& c, const std::string& p) {
        v = static_cast<int>(detail::ContentInteger(j, INT32_MIN, INT32_MAX, c, p));
    }
};
template <>
struct FieldCodec<bool> : PlainCopy<bool> {
    static void Load(const Json& j, bool& v, const LoadContext& c, const std::string& p) {
        if (!j.is_boolean()) c.Fail(p, std::string("expected true or false, found ") + detail::JsonTypeName(j));
        v = j.get<bool>();
    }
};
template <>
struct FieldCodec<std::string> : PlainCopy<std::string> {
    static void Load(const Json& j, std::string& v, const LoadContext& c, const std::string& p) {
        if (!j.is_string()) c.Fail(p, std::string("expected a string, found ") + detail::JsonTypeName(j));
        v = j.get<std::string>();
    }
};

namespace detail {
void LoadFloats(const Json& j, float* out, int count, const LoadContext& c, const std::string& p);
}

template <>
struct FieldCodec<Vec2> : PlainCopy<Vec2> {
    static void Load(const Json& j, Vec2& v, const LoadContext& c, const std::string& p) {
        float f[2];
        detail::LoadFloats(j, f, 2, c, p);
        v = {f[0], f[1]};
    }
};
template <>
struct FieldCodec<Vec3> : PlainCopy<Vec3> {
    static void Load(const Json& j, Vec3& v, const LoadContext& c, const std::string& p) {
        if (j.is_array() && j.size() == 2) {
            float f[2];
            detail::LoadFloats(j, f, 2, c, p);
            v = {f[0], f[1], 0.0f};
            return;
        }
        float f[3];
        detail::LoadFloats(j, f, 3, c, p);
        v = {f[0], f[1], f[2]};
    }
};
/// Colours: "#RRGGBB", "#RRGGBBAA" or [r, g, b, a] in 0..1.
template <>
struct FieldCodec<Color> : PlainCopy<Color> {
    static void Load(const Json& j, Color& v, const LoadContext& c, const std::string& p);
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static void Load(const Json& j, std::vector<T>& v, const LoadContext& c, const std::string& p) {
        if (!j.is_array()) c.Fail(p, std::string("expected an array, found ") + detail::JsonTypeName(j));
        v.clear();
        v.resize(j.size());
        for (std::size_t i = 0; i < j.size(); ++i)
            FieldCodec<T>::Load(j[i], v[i], c, p + "[" + std::to_string(i) + "]");
    }
    static void Copy(const std::vector<T>& s, std::vector<T>& d, const RefRemap& r) {
        d.resize(s.size());
        for (std::size_t i = 0; i < s.size(); ++i) FieldCodec<T>::Copy(s[i], d[i], r);
    }
};

/// A record with `Validate(ctx, path)` checks itself once its fields are loaded, failing with its path.
template <class R>
void ValidateLoaded(const R& record, const LoadContext& c, const std::string& p) {
    if constexpr (requires(const R& r, const LoadContext& cx, const std::string& at) { r.Validate(cx, at); })
        record.Validate(c, p);
}

template <DescribedRecord R>
struct FieldCodec<R> {
    static void Load(const Json& j, R& v, const LoadContext& c, const std::string& p) {
        RecordSchema<R>().Load(v, j, c, p);
        ValidateLoaded(v, c, p);
    }
    static void Copy(const R& s, R& d, const RefRemap& r) { RecordSchema<R>().Copy(s, d, r); }
};

/// Reference-type records shared by pointer (loaded inline; copies share the same record).
template <DescribedRecord R>
struct FieldCodec<std::shared_ptr<R>> {
    static void Load(const Json& j, std::shared_ptr<R>& v, const LoadContext& c, const std::string& p) {
        if (j.is_null()) {
            v.reset();
            return;
        }
        auto r = std::make_shared<R>();
        RecordSchema<R>().Load(*r, j, c, p);
        ValidateLoaded(*r, c, p);
        v = std::move(r);
    }
    static void Copy(const std::shared_ptr<R>& s, std::shared_ptr<R>& d, const RefRemap&) { d = s; }
};

/// Content writes an enum by name, never by its number: a type read from content specialises
/// FieldCodec with a name table (engine/content/NamedEnumCodec.hpp). Without one, loading it does not compile.
template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> : PlainCopy<E> {
    static void Load(const Json&, E&, const LoadContext&, const std::string&) {
        static_assert(!std::is_enum_v<E>, "an enum in content needs a name table: see NamedEnumCodec");
    }
};

namespace detail {
Component* FindComponentOn(GameObject& o, const std::function<bool(Component*)>& match);
}

template <class T>
struct FieldCodec<Ref<T>> {
    static void Load(const Json& j, Ref<T>& v, const LoadContext& c, const std::string& p) {
        if (j.is_null()) {
            v = nullptr;
            return;
        }
        if (!j.is_string()) c.Fail(p, std::string("expected an object path, found ") + detail::JsonTypeName(j));
        const std::string path = j.get<std::string>();
        if (path.empty()) {
            v = nullptr;
            return;
        }
        GameObject* o = c.ResolveObject(path, p);
        if constexpr (std::is_same_v<T, GameObject>) {
            v = o;
        } else {
            Component* found = detail::FindComponentOn(*o, [](Component* x) { return dynamic_cast<T*>(x) != nullptr; });
            if (!found) c.Fail(p, "object '" + path + "' has no component of the expected type");
            v = dynamic_cast<T*>(found);
        }
    }
    static void Copy(const Ref<T>& s, Ref<T>& d, const RefRemap& r) {
        T* target = s.Get();
        d = target ? r.Map(target) : nullptr;
    }
};

}  // namespace engine
