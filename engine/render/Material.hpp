// A material instance: the shader that draws it and the named values the shader reads
// (floats, integers, colours), such as a ribbon's "_Length" or a pickup's "_FillValue".
//
// Property names are interned into process-wide ids: code that sets a value every frame can hold
// the id, and even the name overloads allocate nothing once a name has been used. Content
// materials are shared; an object that changes its values works on its own Clone.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.hpp"

namespace engine {

template <class T>
struct MaterialProperty {
    int id;  // from Material::PropertyId
    T value;
};

class Material {
public:
    explicit Material(std::string shaderName = {});

    /// The id of a property name, the same for every material and for the whole run, >= 0.
    /// The first use of a name stores it; later calls allocate nothing. Thread-safe.
    static int PropertyId(std::string_view name);
    /// The id of a name already used, or -1; never stores the name.
    static int FindPropertyId(std::string_view name);
    /// The name behind an id; empty for an unknown id.
    static std::string PropertyName(int id);

    const std::string& ShaderName() const { return _shaderName; }

    /// Setters with an id that PropertyId never returned (such as -1) change nothing.
    /// Getters of a property never set return 0 (colours: transparent black).
    void SetFloat(int id, float value);
    void SetFloat(std::string_view name, float value) { SetFloat(PropertyId(name), value); }
    float GetFloat(int id) const;
    float GetFloat(std::string_view name) const { return GetFloat(FindPropertyId(name)); }
    bool HasFloat(int id) const;
    bool HasFloat(std::string_view name) const { return HasFloat(FindPropertyId(name)); }

    void SetInt(int id, int value);
    void SetInt(std::string_view name, int value) { SetInt(PropertyId(name), value); }
    int GetInt(int id) const;
    int GetInt(std::string_view name) const { return GetInt(FindPropertyId(name)); }
    bool HasInt(int id) const;
    bool HasInt(std::string_view name) const { return HasInt(FindPropertyId(name)); }

    void SetColor(int id, Color value);
    void SetColor(std::string_view name, Color value) { SetColor(PropertyId(name), value); }
    Color GetColor(int id) const;
    Color GetColor(std::string_view name) const { return GetColor(FindPropertyId(name)); }
    bool HasColor(int id) const;
    bool HasColor(std::string_view name) const { return HasColor(FindPropertyId(name)); }

    /// Every value set so far, in the order first set (for the renderer's uniforms).
    const std::vector<MaterialProperty<float>>& Floats() const { return _floats; }
    const std::vector<MaterialProperty<int>>& Ints() const { return _ints; }
    const std::vector<MaterialProperty<Color>>& Colors() const { return _colors; }

    /// Grows by one whenever a value really changes, so the renderer resends uniforms only then.
    uint64_t Version() const { return _version; }

    /// An independent instance with the same shader and values; changing either leaves the
    /// other as it is.
    std::unique_ptr<Material> Clone() const;

private:
    template <class T>
    void Set(std::vector<MaterialProperty<T>>& properties, int id, T value);

    std::string _shaderName;
    std::vector<MaterialProperty<float>> _floats;
    std::vector<MaterialProperty<int>> _ints;
    std::vector<MaterialProperty<Color>> _colors;
    uint64_t _version = 0;
};

}  // namespace engine
