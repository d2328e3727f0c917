/*
 * Builds the GL programs listed in a JSON index and feeds material values into their uniforms. The
 * library's constructor reads, compiles and links each entry, then pairs programs with their
 * batched variants once all are loaded; a bad entry ends the load with an exception. Each program
 * asks GL which properties its shaders read and keeps uniform locations in a table indexed by
 * property id. In a frame, BeginFrame comes first, then the caller makes a program current and
 * calls Apply, which sends values through that table and zeroes leftovers from the previous
 * material. Everything here needs the GL context to be current.
 */
#include "engine/platform/gl/GlShaderLibrary.hpp"

#include <GLES3/gl3.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/content/Content.hpp"

namespace engine {

namespace {

// Largest shader source accepted, in bytes: 1u << 20 is 1,048,576, and a file of exactly that size
// still passes.
constexpr std::uintmax_t kMaxShaderFile = 1u << 20;

// Runs while Compile's arguments are being evaluated, so a throw from here happens before a shader
// object for that stage exists.
std::string ReadShaderSource(const std::filesystem::path& path, const std::string& program) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) throw ShaderError("shader " + program + ": cannot read " + path.string());
    if (size > kMaxShaderFile) throw ShaderError("shader " + program + ": " + path.string() + " is too large");
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

/// The source with `defines` after its first line (the #version line must stay first).
std::string WithDefines(std::string source, const std::string& defines) {
    if (defines.empty()) return source;
    // The insertion point is just past the first newline. With "#version 300 es\n" the newline is
    // at index 15, so the defines go in at 16.
    const std::size_t end = source.find('\n');
    source.insert(end == std::string::npos ? source.size() : end + 1, defines);
    return source;
}

// Returns a shader object the caller must delete or hand to Link. On failure the object is deleted
// before the throw, so nothing is left to clean up.
GLuint Compile(GLenum stage, const std::string& source, const std::string& file, const std::string& program) {
    const GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // The log length may be 0, so at least one byte is allocated. The buffer starts as zeros
        // and is read through c_str(), which ends the message at the first terminator.
        std::string log(static_cast<std::size_t>(std::max(length, 1)), '\0');
        glGetShaderInfoLog(shader, length, nullptr, log.data());
        glDeleteShader(shader);
        throw ShaderError("shader " + program + ": " + file + " does not compile: " + log.c_str());
    }
    return shader;
}

// Takes ownership of both shaders: they are detached and deleted whether or not linking succeeds,
// so the caller must not use them afterwards. The linked program keeps its own executable.
GLuint Link(GLuint vertex, GLuint fragment, const std::string& program) {
    const GLuint id = glCreateProgram();
    glAttachShader(id, vertex);
    glAttachShader(id, fragment);
    glLinkProgram(id);
    glDetachShader(id, vertex);
    glDetachShader(id, fragment);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = 0;
    glGetProgramiv(id, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(id, GL_INFO_LOG_LENGTH, &length);
        std::string log(static_cast<std::size_t>(std::max(length, 1)), '\0');
        glGetProgramInfoLog(id, length, nullptr, log.data());
        glDeleteProgram(id);
        throw ShaderError("shader " + program + " does not link: " + log.c_str());
    }
    return id;
}

// Indexed by the Builtin enum, so the order here must match it and there must be an entry for
// every value below Count. None starts with an underscore, which keeps them out of the material
// properties Discover collects.
constexpr const char* kBuiltinNames[] = {"uModel", "uViewProjection", "uColor", "uMainTex", "uGlyphTex", "uTime"};

}  // namespace

// Takes ownership of the linked program `id`. A built-in the shaders don't use gets location -1,
// which is why locations are tested before use.
GlProgram::GlProgram(std::string name, unsigned id) : _name(std::move(name)), _id(id) {
    for (int i = 0; i < static_cast<int>(Builtin::Count); ++i)
        _builtins[i] = glGetUniformLocation(_id, kBuiltinNames[i]);
    // glUniform calls act on the current program, so it is bound first. Sampler units are stored
    // in the program, so setting them once is enough: the main texture on unit 0, the glyph
    // texture on unit 1.
    glUseProgram(_id);
    if (Location(Builtin::MainTex) >= 0) glUniform1i(Location(Builtin::MainTex), 0);
    if (Location(Builtin::GlyphTex) >= 0) glUniform1i(Location(Builtin::GlyphTex), 1);
    Discover();
}

GlProgram::~GlProgram() { glDeleteProgram(_id); }

void GlProgram::Discover() {
    GLint attributes = 0;
    glGetProgramiv(_id, GL_ACTIVE_ATTRIBUTES, &attributes);
    for (GLint i = 0; i < attributes; ++i) {
        char attribute[256];
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveAttrib(_id, static_cast<GLuint>(i), sizeof(attribute), &length, &size, &type, attribute);
        // Only single floats whose names start with an underscore count as per-vertex material
        // properties; a bare "_" (length 1) is left out.
        if (length <= 1 || attribute[0] != '_' || type != GL_FLOAT || size != 1) continue;
        const int id = Material::PropertyId(std::string_view(attribute, static_cast<std::size_t>(length)));
        _vertexProperties.push_back({id, glGetAttribLocation(_id, attribute)});
    }
    GLint count = 0;
    glGetProgramiv(_id, GL_ACTIVE_UNIFORMS, &count);
    char name[256];
    for (GLint i = 0; i < count; ++i) {
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(_id, static_cast<GLuint>(i), sizeof(name), &length, &size, &type, name);
        // The underscore separates material properties from the built-ins, and arrays (size above
        // 1) are skipped.
        if (length <= 1 || name[0] != '_' || size != 1) continue;
        const int id = Material::PropertyId(std::string_view(name, static_cast<std::size_t>(length)));
        if (id < 0) continue;
        // The table grows to reach the highest id seen: id 7 with 3 slots resizes it to 8. Ids in
        // between that belong to no uniform here are told apart by their location, which Find
        // checks.
        if (static_cast<std::size_t>(id) >= _slots.size()) _slots.resize(static_cast<std::size_t>(id) + 1);
        _slots[static_cast<std::size_t>(id)] = {glGetUniformLocation(_id, name), type};
    }
    // A material and an image's own values touch at most every uniform each: applying one never
    // grows these lists.
    _touched.reserve(2 * static_cast<std::size_t>(count));
    _touching.reserve(2 * static_cast<std::size_t>(count));
}

// Null means this program has no uniform for the property, whether the id is negative, past the
// table's end or in a slot without a location. Callers rely on that to skip values the shaders
// don't read.
const GlProgram::Slot* GlProgram::Find(int propertyId) const {
    if (propertyId < 0 || static_cast<std::size_t>(propertyId) >= _slots.size()) return nullptr;
    const Slot& slot = _slots[static_cast<std::size_t>(propertyId)];
    return slot.location >= 0 ? &slot : nullptr;
}

bool GlProgram::ReadsProperty(int propertyId) const { return Find(propertyId) != nullptr; }

// The uniform's declared type decides how many components are used, so a colour sent to a float
// uniform gives only its red. Integer and bool uniforms truncate x: 2.7 becomes 2, and 0.5 becomes
// 0, which is false.
void GlProgram::Send(const Slot& slot, float x, float y, float z, float w) {
    switch (slot.type) {
        case GL_FLOAT: glUniform1f(slot.location, x); break;
        case GL_FLOAT_VEC2: glUniform2f(slot.location, x, y); break;
        case GL_FLOAT_VEC3: glUniform3f(slot.location, x, y, z); break;
        case GL_FLOAT_VEC4: glUniform4f(slot.location, x, y, z, w); break;
        case GL_INT:
        case GL_BOOL: glUniform1i(slot.location, static_cast<GLint>(x)); break;
        default: break;  // samplers and matrices are not material values
    }
}

void GlProgram::BeginApply() { _touching.clear(); }

void GlProgram::Touch(int propertyId) { _touching.push_back(propertyId); }

void GlProgram::EndApply() {
    // Values the previous material set and this one does not go back to 0.
    for (int id : _touched)
        if (std::find(_touching.begin(), _touching.end(), id) == _touching.end())
            if (const Slot* slot = Find(id)) Send(*slot, 0.0f, 0.0f, 0.0f, 0.0f);
    // What was just sent becomes the baseline for the next Apply. Swapping instead of copying lets
    // both lists keep their reserved storage.
    _touched.swap(_touching);
}

// The program must already be current, since Apply doesn't bind it. Values go out as floats, ints,
// colours, then overrides, so an override wins over the material's value for the same property. A
// null material without overrides zeroes whatever the previous call set.
void GlProgram::Apply(const Material* material, const FloatList* overrides) {
    // Repeating the same material at the same version sends nothing.
    if (!overrides && material && _lastMaterial == material && _lastVersion == material->Version()) return;
    // After overrides the uniforms no longer match the material alone, so it isn't remembered and
    // the next Apply sends everything again.
    _lastMaterial = overrides ? nullptr : material;
    _lastVersion = material ? material->Version() : 0;
    BeginApply();
    if (material) {
        for (const auto& p : material->Floats())
            if (const Slot* slot = Find(p.id)) {
                // A scalar fills all four components: 0.5 sent to a vec4 uniform arrives as (0.5,
                // 0.5, 0.5, 0.5).
                Send(*slot, p.value, p.value, p.value, p.value);
                Touch(p.id);
            }
        for (const auto& p : material->Ints())
            if (const Slot* slot = Find(p.id)) {
                const float v = static_cast<float>(p.value);
                Send(*slot, v, v, v, v);
                Touch(p.id);
            }
        for (const auto& p : material->Colors())
            if (const Slot* slot = Find(p.id)) {
                Send(*slot, p.value.r, p.value.g, p.value.b, p.value.a);
                Touch(p.id);
            }
    }
    if (overrides)
        for (const auto& [name, value] : *overrides) {
            const int id = Material::PropertyId(name);
            if (const Slot* slot = Find(id)) {
                Send(*slot, value, value, value, value);
                Touch(id);
            }
        }
    EndApply();
}

void GlProgram::BeginFrame(float seconds) {
    // Forgetting the material makes the first Apply of the frame send its values, so a pointer
    // kept from an earlier frame can't match by accident.
    _lastMaterial = nullptr;
    if (Location(Builtin::Time) >= 0) {
        // This changes the current program, so callers must bind the one they draw with after
        // BeginFrame.
        glUseProgram(_id);
        glUniform1f(Location(Builtin::Time), seconds);
    }
}

GlShaderLibrary::GlShaderLibrary(const std::string& indexContentPath) {
    const Json index = Content::ReadJson(indexContentPath);
    if (!index.is_object() || !index.contains("programs") || !index["programs"].is_object())
        throw ContentError(indexContentPath, "programs", "expected an object of programs");
    const std::filesystem::path folder = Content::Resolve(indexContentPath).parent_path();
    const Json& programs = index["programs"];
    for (auto it = programs.begin(); it != programs.end(); ++it) {
        const std::string& name = it.key();
        const Json& entry = *it;
        if (!entry.is_object() || !entry.contains("vertex") || !entry.contains("fragment") ||
            !entry["vertex"].is_string() || !entry["fragment"].is_string())
            throw ContentError(indexContentPath, "programs." + name, "expected {\"vertex\": file, \"fragment\": file}");
        const std::string vertexFile = entry["vertex"].get<std::string>();
        const std::string fragmentFile = entry["fragment"].get<std::string>();
        std::string defines;
        if (entry.contains("defines")) {
            const Json& list = entry["defines"];
            if (!list.is_array())
                throw ContentError(indexContentPath, "programs." + name + ".defines", "expected names");
            for (const Json& d : list) {
                if (!d.is_string() || d.get<std::string>().empty())
                    throw ContentError(indexContentPath, "programs." + name + ".defines", "expected names");
                // Each name becomes a macro with the value 1, and both stages of the program get
                // the same list.
                defines += "#define " + d.get<std::string>() + " 1\n";
            }
        }
        const GLuint vertex = Compile(
            GL_VERTEX_SHADER, WithDefines(ReadShaderSource(folder / vertexFile, name), defines), vertexFile, name);
        GLuint fragment = 0;
        try {
            fragment = Compile(GL_FRAGMENT_SHADER, WithDefines(ReadShaderSource(folder / fragmentFile, name), defines),
                               fragmentFile, name);
        } catch (...) {
            // Reading or compiling the fragment stage can throw before Link has taken over the
            // vertex shader, so it is released here.
            glDeleteShader(vertex);
            throw;
        }
        auto program = std::make_unique<GlProgram>(name, Link(vertex, fragment, name));
        if (entry.contains("tiledBy")) {
            const Json& tile = entry["tiledBy"];
            if (!tile.is_string() || tile.get<std::string>().empty())
                throw ContentError(indexContentPath, "programs." + name + ".tiledBy", "expected a property name");
            program->SetTileProperty(Material::PropertyId(tile.get<std::string>()));
        }
        if (entry.contains("keepsImageAlpha")) {
            if (!entry["keepsImageAlpha"].is_boolean())
                throw ContentError(indexContentPath, "programs." + name + ".keepsImageAlpha", "expected true or false");
            program->SetKeepsImageAlpha(entry["keepsImageAlpha"].get<bool>());
        }
        _programs.emplace(name, std::move(program));
    }
    // Pairing waits until all programs exist, so their order in the index doesn't matter: "sprite"
    // finds "sprite_batched" either way. The map holds plain pointers to programs that _programs
    // owns.
    for (auto& [name, program] : _programs)
        if (auto batched = _programs.find(name + "_batched"); batched != _programs.end())
            _batched.emplace(program.get(), batched->second.get());
}

GlShaderLibrary::~GlShaderLibrary() = default;

// Returns null for an unknown name. The library keeps ownership of the program.
GlProgram* GlShaderLibrary::Find(std::string_view name) {
    auto it = _programs.find(name);
    return it == _programs.end() ? nullptr : it->second.get();
}

void GlShaderLibrary::BeginFrame(float seconds) {
    for (auto& [name, program] : _programs) program->BeginFrame(seconds);
}

}  // namespace engine

namespace engine {

// Differences in properties this program has no uniform for are ignored, including those it takes
// as vertex attributes, so such materials can still share a draw call. Float, int and colour are
// all compared because Apply may fill a uniform from any of them.
bool GlProgram::SameUniformValues(const Material& a, const Material& b) const {
    if (&a == &b) return true;
    for (std::size_t id = 0; id < _slots.size(); ++id) {
        if (_slots[id].location < 0) continue;
        const int property = static_cast<int>(id);
        if (a.GetFloat(property) != b.GetFloat(property) || a.GetInt(property) != b.GetInt(property) ||
            !(a.GetColor(property) == b.GetColor(property)))
            return false;
    }
    return true;
}

}  // namespace engine
