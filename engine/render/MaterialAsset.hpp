// A content material: the file content/materials/<name>.json, read once and shared.
//
//   { "shader": "ribbon", "floats": { "_Width": 0.3 }, "ints": { "_IsPoisoned": 0 },
//     "colors": { "_Tint": "#7A4B2A" } }
//
// Only "shader" is required. Renderers never draw with the shared material itself: each object
// clones its own instance from it (MeshRenderer::Material, SpriteRenderer::Material).
// Settings name a material by its content path: "Material": "materials/ribbon.json".
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Settings.hpp"
#include "engine/render/Material.hpp"

namespace engine {

/// Named values of one type, in file order (a JSON object of name: value).
template <class T>
struct NamedValues {
    std::vector<std::pair<std::string, T>> entries;
};

template <class T>
struct FieldCodec<NamedValues<T>> : PlainCopy<NamedValues<T>> {
    static void Load(const Json& j, NamedValues<T>& v, const LoadContext& c, const std::string& p) {
        if (!j.is_object()) c.Fail(p, std::string("expected an object, found ") + detail::JsonTypeName(j));
        v.entries.clear();
        for (auto it = j.begin(); it != j.end(); ++it) {
            T value{};
            FieldCodec<T>::Load(*it, value, c, detail::Join(p, it.key()));
            v.entries.emplace_back(it.key(), value);
        }
    }
};

struct MaterialAsset {
    std::string shader;
    NamedValues<float> floats;
    NamedValues<int> ints;
    NamedValues<Color> colors;

    /// The shared material built from the fields above; objects draw with their own Clone of it.
    const Material& Prototype() const { return *_prototype; }

    static void DescribeFields(Schema<MaterialAsset>& s) {
        s.Field("shader", &MaterialAsset::shader);
        s.Optional("floats", &MaterialAsset::floats);
        s.Optional("ints", &MaterialAsset::ints);
        s.Optional("colors", &MaterialAsset::colors);
    }
    /// Called by the loader once the fields are read: builds the prototype material.
    void Validate(const LoadContext& ctx);

private:
    std::shared_ptr<Material> _prototype = std::make_shared<Material>();
};

}  // namespace engine
