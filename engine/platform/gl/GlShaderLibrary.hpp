// The content's shader programs (GLSL ES 3.00 under content/shaders/), compiled once at start and
// chosen by a material's shader name.
//
// The index file names each program's two stages, relative to the index's folder, and optionally
// names to define in both (after the #version line), so one pair of files can serve two programs,
// and, for a program that repeats its image across the world, the float property giving the world
// units per repeat ("tiledBy"), so the renderer can tell how large the image is drawn:
//   { "programs": { "sprite": { "vertex": "world.vert", "fragment": "sprite.frag" },
//                   "sprite_batched": { ..., "defines": ["BATCHED"] },
//                   "soil": { ..., "tiledBy": "_TileSize" }, ... } }
// "keepsImageAlpha": true marks a program whose output alpha is its image's alpha times its tint's,
// so the renderer may draw opaque images with opaque tints without blending.
// A program "<name>_batched" draws many objects of program <name> at once (see GlWorldBatch): a
// float attribute named like a material property ("_Length") carries that value per vertex.
// Uniforms whose name starts with "_" are material properties: each float, integer and colour
// property of a material is sent to the uniform of the same name, converted to the uniform's type.
// A property the material does not set reads 0 (the previous material's value is cleared).
// Uniforms starting with "u" are set by the renderer: uModel, uViewProjection, uColor, uMainTex
// (texture unit 0), uGlyphTex (unit 1), uTime (real seconds since start).
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/StringMap.hpp"
#include "engine/render/Material.hpp"

namespace engine {

/// A shader that does not compile or link, or a missing shader file: names the program and file.
class ShaderError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class GlProgram {
public:
    enum class Builtin { Model, ViewProjection, Color, MainTex, GlyphTex, Time, Count };

    GlProgram(std::string name, unsigned id);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    const std::string& Name() const { return _name; }
    unsigned Id() const { return _id; }
    /// Location of a renderer-set uniform; -1 when the program does not use it.
    int Location(Builtin builtin) const { return _builtins[static_cast<int>(builtin)]; }
    /// Whether the program reads the material property with this id.
    bool ReadsProperty(int propertyId) const;
    /// For a program that repeats its image across the world (rather than over its quad), the
    /// float property holding the world units per repeat; -1 for the others.
    int TileProperty() const { return _tileProperty; }
    void SetTileProperty(int propertyId) { _tileProperty = propertyId; }
    /// Whether what the program draws is as opaque as its image and tint ("keepsImageAlpha": its
    /// alpha is the image's times the tint's), so an opaque image with an opaque tint needs no blending.
    bool KeepsImageAlpha() const { return _keepsImageAlpha; }
    void SetKeepsImageAlpha(bool keeps) { _keepsImageAlpha = keeps; }

    /// A float material property the program reads per vertex (an attribute named like it).
    struct VertexProperty {
        int propertyId;
        int location;
    };
    const std::vector<VertexProperty>& VertexProperties() const { return _vertexProperties; }
    /// Whether the program would draw the two materials alike: every property it reads as a
    /// uniform has the same value in both.
    bool SameUniformValues(const Material& a, const Material& b) const;

    using FloatList = std::vector<std::pair<std::string, float>>;

    /// Sends a material's values, then `overrides` (a UI image's own values) on top; the program
    /// must be in use. Skipped when the same material at the same version, without overrides, was
    /// the last one sent during this frame.
    void Apply(const Material* material, const FloatList* overrides = nullptr);
    /// Forgets what was sent, so the next Apply sends everything, and sets uTime (once per frame).
    void BeginFrame(float seconds);

private:
    struct Slot {
        int location = -1;
        unsigned type = 0;  // GL type of the uniform
    };
    void Discover();
    const Slot* Find(int propertyId) const;
    void Send(const Slot& slot, float x, float y, float z, float w);
    void BeginApply();
    void Touch(int propertyId);
    void EndApply();

    std::string _name;
    unsigned _id;
    int _builtins[static_cast<int>(Builtin::Count)];
    std::vector<Slot> _slots;  // by material property id; location -1 when not read
    std::vector<VertexProperty> _vertexProperties;
    std::vector<int> _touched;   // property ids the last material set
    std::vector<int> _touching;  // the same for the material being applied
    const Material* _lastMaterial = nullptr;
    int _tileProperty = -1;
    bool _keepsImageAlpha = false;
    uint64_t _lastVersion = 0;
};

class GlShaderLibrary {
public:
    /// Compiles every program of the index (a content path); ShaderError or ContentError on failure.
    /// Needs a current GL context.
    explicit GlShaderLibrary(const std::string& indexContentPath);
    ~GlShaderLibrary();

    /// The program of a shader name, or null when the content has none by that name.
    GlProgram* Find(std::string_view name);
    /// The program that draws many objects of `program` at once ("<name>_batched"), or null.
    GlProgram* Batched(const GlProgram* program) const {
        auto it = _batched.find(program);
        return it == _batched.end() ? nullptr : it->second;
    }
    /// Starts a frame: every program forgets its last material and gets the time.
    void BeginFrame(float seconds);
    std::size_t Size() const { return _programs.size(); }

private:
    StringMap<std::unique_ptr<GlProgram>> _programs;
    std::unordered_map<const GlProgram*, GlProgram*> _batched;
};

}  // namespace engine
