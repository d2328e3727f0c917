/*
 * Stores a material's values as short id-and-value vectors searched linearly, with ids handed out
 * by one process-wide, mutex-guarded name table. Every setter goes through Set, which alone
 * changes the vectors and raises the version; getters fall back to a default when the id is
 * absent.
 */
#include "engine/render/Material.hpp"

#include <functional>
#include <mutex>
#include <unordered_map>

namespace engine {

namespace {

struct NameHash {
    using is_transparent = void;  // lets a string_view find a std::string key without a copy
    std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};

// Names live as map keys (their nodes never move); `names` points at them by id.
struct PropertyNames {
    std::mutex mutex;
    std::unordered_map<std::string, int, NameHash, std::equal_to<>> ids;
    // A name's id is its index here, so this vector and `ids` must grow together under the mutex.
    std::vector<const std::string*> names;
};

PropertyNames& Names() {
    // Built on first use, so it is ready even for callers that run during static initialisation.
    static PropertyNames names;
    return names;
}

template <class T>
const MaterialProperty<T>* FindProperty(const std::vector<MaterialProperty<T>>& properties, int id) {
    for (const auto& p : properties)
        if (p.id == id) return &p;
    return nullptr;
}

// Takes the mutex itself, so a caller must not already hold it.
bool IsKnownId(int id) {
    PropertyNames& names = Names();
    std::lock_guard lock(names.mutex);
    return id >= 0 && static_cast<std::size_t>(id) < names.names.size();
}

}  // namespace

Material::Material(std::string shaderName) : _shaderName(std::move(shaderName)) {}

int Material::PropertyId(std::string_view name) {
    PropertyNames& names = Names();
    std::lock_guard lock(names.mutex);
    if (auto it = names.ids.find(name); it != names.ids.end()) return it->second;
    int id = static_cast<int>(names.names.size());
    // Only an unseen name gets here and pays for a string; the first one gets id 0.
    auto [it, inserted] = names.ids.emplace(std::string(name), id);
    names.names.push_back(&it->first);
    return id;
}

int Material::FindPropertyId(std::string_view name) {
    PropertyNames& names = Names();
    std::lock_guard lock(names.mutex);
    auto it = names.ids.find(name);
    return it != names.ids.end() ? it->second : -1;
}

std::string Material::PropertyName(int id) {
    PropertyNames& names = Names();
    std::lock_guard lock(names.mutex);
    if (id < 0 || static_cast<std::size_t>(id) >= names.names.size()) return {};
    return *names.names[static_cast<std::size_t>(id)];
}

// Overwriting a listed value never touches the name table or its lock; only an id new to this
// material is checked there.
template <class T>
void Material::Set(std::vector<MaterialProperty<T>>& properties, int id, T value) {
    for (auto& p : properties) {
        if (p.id != id) continue;
        if (!(p.value == value)) {
            p.value = value;
            ++_version;
        }
        return;
    }
    // The first set raises the version even for a value equal to the getter's default, because the
    // property now exists.
    if (!IsKnownId(id)) return;
    properties.push_back({id, value});
    ++_version;
}

void Material::SetFloat(int id, float value) { Set(_floats, id, value); }
float Material::GetFloat(int id) const {
    const auto* p = FindProperty(_floats, id);
    return p ? p->value : 0.0f;
}
bool Material::HasFloat(int id) const { return FindProperty(_floats, id) != nullptr; }

void Material::SetInt(int id, int value) { Set(_ints, id, value); }
int Material::GetInt(int id) const {
    const auto* p = FindProperty(_ints, id);
    return p ? p->value : 0;
}
bool Material::HasInt(int id) const { return FindProperty(_ints, id) != nullptr; }

void Material::SetColor(int id, Color value) { Set(_colors, id, value); }
Color Material::GetColor(int id) const {
    const auto* p = FindProperty(_colors, id);
    return p ? p->value : Color::Clear();
}
bool Material::HasColor(int id) const { return FindProperty(_colors, id) != nullptr; }

// The copy carries the version too, so equal versions do not mean the same instance.
std::unique_ptr<Material> Material::Clone() const { return std::make_unique<Material>(*this); }

}  // namespace engine
