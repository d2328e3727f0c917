/*
 * Owns one record per registered component type and finds it by content name or by runtime type.
 * Register builds the typed closures, and Add files them under both keys.
 */
#include "engine/core/ComponentRegistry.hpp"

#include <typeinfo>

namespace engine {

ComponentRegistry& ComponentRegistry::Instance() {
    static ComponentRegistry registry;
    return registry;
}

void ComponentRegistry::Add(std::type_index type, TypeInfo info) {
    auto owned = std::make_unique<TypeInfo>(std::move(info));
    // The maps keep raw pointers, which stay valid as _types grows because only the unique_ptrs
    // move, not the records.
    TypeInfo* raw = owned.get();
    _byName[raw->name] = raw;
    _byType[type] = raw;
    _types.push_back(std::move(owned));
}

const ComponentRegistry::TypeInfo* ComponentRegistry::Find(std::string_view name) const {
    auto it = _byName.find(std::string(name));
    return it == _byName.end() ? nullptr : it->second;
}

const ComponentRegistry::TypeInfo* ComponentRegistry::Find(const Component& component) const {
    // typeid yields the dynamic type, so a subclass needs its own registration to be found.
    auto it = _byType.find(std::type_index(typeid(component)));
    return it == _byType.end() ? nullptr : it->second;
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name) const {
    const TypeInfo* info = Find(name);
    return info ? info->create() : nullptr;
}

std::vector<std::string> ComponentRegistry::Names() const {
    std::vector<std::string> names;
    for (const auto& t : _types) names.push_back(t->name);
    return names;
}

}  // namespace engine
