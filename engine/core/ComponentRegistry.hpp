// The component types that content may name, each with its declared settings.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Settings.hpp"

namespace engine {

template <class T>
concept HasSettings = requires(Schema<T>& s) {
    T::DescribeSettings(s);
};

class ComponentRegistry {
public:
    struct TypeInfo {
        std::string name;
        std::function<std::unique_ptr<Component>()> create;
        std::function<void(Component&, const Json&, const LoadContext&, const std::string&)> load;
        std::function<void(const Component&, Component&, const RefRemap&)> copy;
    };

    static ComponentRegistry& Instance();

    /// Registers T under `name`. T's settings come from `static void DescribeSettings(Schema<T>&)`.
    template <class T>
    void Register(const std::string& name) {
        auto schema = std::make_shared<Schema<T>>();
        if constexpr (HasSettings<T>) T::DescribeSettings(*schema);
        TypeInfo info;
        info.name = name;
        info.create = [] { return std::make_unique<T>(); };
        info.load = [schema](Component& c, const Json& j, const LoadContext& ctx, const std::string& p) {
            schema->Load(static_cast<T&>(c), j, ctx, p);
        };
        info.copy = [schema](const Component& s, Component& d, const RefRemap& r) {
            schema->Copy(static_cast<const T&>(s), static_cast<T&>(d), r);
        };
        Add(std::type_index(typeid(T)), std::move(info));
    }

    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(const Component& component) const;
    /// A new component of the named type, with its type name set; null for unknown names.
    std::unique_ptr<Component> Create(std::string_view name) const;
    std::vector<std::string> Names() const;

private:
    void Add(std::type_index type, TypeInfo info);

    std::vector<std::unique_ptr<TypeInfo>> _types;
    std::unordered_map<std::string, TypeInfo*> _byName;
    std::unordered_map<std::type_index, TypeInfo*> _byType;
};

}  // namespace engine
