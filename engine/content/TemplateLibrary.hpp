// Templates (object trees with components and settings) and shared assets loaded from content.
//
// A template file is one object node:
//   { "name": "SubRoot", "tag": "", "layer": 0, "active": true,
//     "position": [x, y, z], "rotation": degrees about the view axis, "scale": [x, y, z],
//     "components": [ { "type": "GrowingLine2D", "enabled": true, "settings": { ... } } ],
//     "children": [ ...object nodes... ] }
// A node may instead say { "template": "templates/rock.json", "name": ..., "position": ... } to
// place a copy of another template. A node marked "debugOnly": true exists only in development
// builds (the developer panel). References in settings are slash paths of object names from
// the file's root object ("Head", "UI/Panel"); "." is the root itself.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/content/Content.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"

namespace engine {

/// A template by its content path; copies of a setting share the same template.
struct TemplateRef {
    const GameObject* prototype = nullptr;
    std::string path;
    explicit operator bool() const { return prototype != nullptr; }
    template <class T>
    T* Get() const {
        return prototype ? prototype->GetComponent<T>() : nullptr;
    }
};

class TemplateLibrary {
public:
    static TemplateLibrary& Instance();

    /// The template at `path`, loaded on first use (ContentError on bad content).
    const GameObject& Get(const std::string& path);
    /// Loads a template from a JSON node that is not a file of its own (tests, generated content).
    const GameObject& Add(const std::string& name, const Json& node);
    /// Forgets every template (content reload, tests).
    void Clear();
    /// Whether nodes marked "debugOnly": true are loaded (development builds) or left out.
    void SetIncludeDebugOnly(bool include) { _includeDebugOnly = include; }

    /// A shared asset record of type T from a content file, cached by path.
    template <class T>
    std::shared_ptr<const T> Asset(const std::string& path) {
        auto& slot = _assets[path];
        if (auto cached = std::static_pointer_cast<const T>(slot)) return cached;
        const Json node = Content::ReadJson(path);
        auto record = std::make_shared<T>();
        LoadContext ctx(path, nullptr);
        RecordSchema<T>().Load(*record, node, ctx, "");
        if constexpr (requires(T & t, const LoadContext& c) { t.Validate(c); }) record->Validate(ctx);
        slot = record;
        return record;
    }

private:
    GameObject* LoadNode(const Json& node, Transform* parent, const std::string& file, const std::string& path,
                         std::vector<std::tuple<Component*, const Json*, std::string>>& settings);
    GameObject& LoadDocument(const std::string& file, const Json& node);

    Scene _prototypes{Scene::Kind::Prototypes};
    std::map<std::string, GameObject*> _templates;
    std::map<std::string, Json> _documents;
    std::set<std::string> _loading;
    bool _includeDebugOnly = true;
    std::map<std::string, std::shared_ptr<const void>> _assets;
};

template <>
struct FieldCodec<TemplateRef> : PlainCopy<TemplateRef> {
    static void Load(const Json& j, TemplateRef& v, const LoadContext& c, const std::string& p);
};

/// Shared assets: a content path (loaded once) or an inline object.
template <DescribedRecord T>
struct FieldCodec<std::shared_ptr<const T>> : PlainCopy<std::shared_ptr<const T>> {
    static void Load(const Json& j, std::shared_ptr<const T>& v, const LoadContext& c, const std::string& p) {
        if (j.is_null()) {
            v.reset();
            return;
        }
        if (j.is_string()) {
            v = TemplateLibrary::Instance().Asset<T>(j.get<std::string>());
            return;
        }
        auto record = std::make_shared<T>();
        RecordSchema<T>().Load(*record, j, c, p);
        if constexpr (requires(T & t, const LoadContext& cx) { t.Validate(cx); }) record->Validate(c);
        v = std::move(record);
    }
};

}  // namespace engine
