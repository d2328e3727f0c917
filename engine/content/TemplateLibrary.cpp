/*
 * Builds prototype objects from JSON templates and keeps them for copying. Get reads a document
 * and LoadDocument works in two passes: LoadNode creates the whole tree of objects and components
 * and collects their settings, then the settings are loaded with the finished root at hand. Both
 * passes can come back to Get, through a "template" key or through a TemplateRef field in the
 * settings, so loads nest and _loading catches circles. The prototypes belong to _prototypes, and
 * references to them hold until Clear.
 */
#include "engine/content/TemplateLibrary.hpp"

#include "engine/core/ComponentRegistry.hpp"

namespace engine {
namespace {
// Each key that LoadTransform or LoadNode reads has to be listed here, or CheckKeys refuses the
// document.
const char* const kObjectKeys[] = {"name",  "tag",        "layer",    "active",   "position", "rotation",
                                   "scale", "components", "children", "template", "debugOnly"};
const char* const kComponentKeys[] = {"type", "enabled", "settings"};

// N is deduced from the table, so a key added there needs no change here. Refusing unknown keys
// turns a misspelt one into an error with its path instead of a silently ignored setting.
template <std::size_t N>
void CheckKeys(const Json& node, const char* const (&allowed)[N], const LoadContext& ctx, const std::string& path) {
    if (!node.is_object()) ctx.Fail(path, std::string("expected an object, found ") + detail::JsonTypeName(node));
    for (auto it = node.begin(); it != node.end(); ++it) {
        bool ok = false;
        for (const char* a : allowed) ok = ok || it.key() == a;
        if (!ok) ctx.Fail(detail::Join(path, it.key()), "unknown key");
    }
}

// Sets only what the node mentions. On a template copy, the keys left out therefore keep the
// values that came with the copy.
void LoadTransform(const Json& node, GameObject& o, const LoadContext& ctx, const std::string& path) {
    if (auto it = node.find("name"); it != node.end()) {
        std::string name;
        FieldCodec<std::string>::Load(*it, name, ctx, detail::Join(path, "name"));
        o.SetName(name);
    }
    if (auto it = node.find("tag"); it != node.end()) {
        std::string tag;
        FieldCodec<std::string>::Load(*it, tag, ctx, detail::Join(path, "tag"));
        o.SetTag(tag);
    }
    if (auto it = node.find("layer"); it != node.end()) {
        int layer = 0;
        FieldCodec<int>::Load(*it, layer, ctx, detail::Join(path, "layer"));
        if (layer < 0 || layer > 31) ctx.Fail(detail::Join(path, "layer"), "layer must be 0..31");
        o.SetLayer(layer);
    }
    if (auto it = node.find("active"); it != node.end()) {
        bool active = true;
        FieldCodec<bool>::Load(*it, active, ctx, detail::Join(path, "active"));
        o.SetActive(active);
    }
    if (auto it = node.find("position"); it != node.end()) {
        Vec3 p;
        FieldCodec<Vec3>::Load(*it, p, ctx, detail::Join(path, "position"));
        o.transform().SetLocalPosition(p);
    }
    if (auto it = node.find("rotation"); it != node.end()) {
        float degrees = 0;
        FieldCodec<float>::Load(*it, degrees, ctx, detail::Join(path, "rotation"));
        o.transform().SetLocalRotation(Quat::AroundZ(degrees));
    }
    if (auto it = node.find("scale"); it != node.end()) {
        Vec3 s;
        // One number scales all axes alike: 2 gives (2, 2, 2).
        if (it->is_number()) {
            const float f = detail::ContentFloat(*it, ctx, detail::Join(path, "scale"));
            s = {f, f, f};
        } else {
            FieldCodec<Vec3>::Load(*it, s, ctx, detail::Join(path, "scale"));
            // A scale with two values, such as [2, 3], gets z = 1, so depth stays unscaled.
            if (it->size() == 2) s.z = 1.0f;
        }
        o.transform().SetLocalScale(s);
    }
}
}  // namespace

TemplateLibrary& TemplateLibrary::Instance() {
    static TemplateLibrary library;
    return library;
}

// Creates the object for one node, then its components and children, depth first. Component
// settings are not loaded here but appended to settings as pointers into node, so the document
// must stay in place until LoadDocument has used them.
GameObject* TemplateLibrary::LoadNode(const Json& node, Transform* parent, const std::string& file,
                                      const std::string& path,
                                      std::vector<std::tuple<Component*, const Json*, std::string>>& settings) {
    LoadContext ctx(file, nullptr);
    CheckKeys(node, kObjectKeys, ctx, path);
    GameObject* o = nullptr;
    if (auto it = node.find("template"); it != node.end()) {
        if (!it->is_string()) ctx.Fail(detail::Join(path, "template"), "expected a content path");
        if (node.contains("components") || node.contains("children"))
            ctx.Fail(path, "a template copy takes no components or children of its own");
        // May load another document completely before returning, including its settings; the
        // components of the copy therefore do not enter this document's list.
        const GameObject& proto = Get(it->get<std::string>());
        o = _prototypes.Instantiate(proto, parent);
    } else {
        o = _prototypes.CreateObject("Object", parent);
    }
    LoadTransform(node, *o, ctx, path);
    // Taken after LoadTransform, so the root's error paths start with the name its node gives.
    // Deeper nodes get a path such as "Root/Leaf" from their parent.
    const std::string here = path.empty() ? o->Name() : path;
    if (auto it = node.find("components"); it != node.end()) {
        if (!it->is_array()) ctx.Fail(here + ".components", "expected an array");
        for (std::size_t i = 0; i < it->size(); ++i) {
            const Json& cn = (*it)[i];
            const std::string cpath = here + ".components[" + std::to_string(i) + "]";
            CheckKeys(cn, kComponentKeys, ctx, cpath);
            auto type = cn.find("type");
            if (type == cn.end() || !type->is_string()) ctx.Fail(cpath + ".type", "missing component type");
            auto component = ComponentRegistry::Instance().Create(type->get<std::string>());
            if (!component) ctx.Fail(cpath + ".type", "unknown component type '" + type->get<std::string>() + "'");
            if (auto en = cn.find("enabled"); en != cn.end()) {
                bool enabled = true;
                FieldCodec<bool>::Load(*en, enabled, ctx, cpath + ".enabled");
                // Set before AddComponent, so the component joins the object already enabled or
                // disabled.
                component->SetEnabled(enabled);
            }
            Component* raw = o->AddComponent(std::move(component));
            // Static because the list keeps a pointer to it beyond this loop. A component without
            // settings still goes through its load function, with an empty object.
            static const Json kEmpty = Json::object();
            auto st = cn.find("settings");
            settings.emplace_back(raw, st == cn.end() ? &kEmpty : &*st, here + ":" + type->get<std::string>());
        }
    }
    if (auto it = node.find("children"); it != node.end()) {
        if (!it->is_array()) ctx.Fail(here + ".children", "expected an array");
        for (std::size_t i = 0; i < it->size(); ++i) {
            const Json& child = (*it)[i];
            // Skipped before any check, so the content of a left-out node is not validated. The
            // flag is looked at only on children; on a root node it has no effect.
            if (!_includeDebugOnly && child.is_object() && child.value("debugOnly", false)) continue;
            // This name only serves error paths; a child without one appears by its position in
            // the array, such as "Root/[2]".
            std::string name = child.is_object() && child.contains("name") && child["name"].is_string()
                                   ? child["name"].get<std::string>()
                                   : "[" + std::to_string(i) + "]";
            LoadNode(child, &o->transform(), file, here + "/" + name, settings);
        }
    }
    return o;
}

GameObject& TemplateLibrary::LoadDocument(const std::string& file, const Json& node) {
    std::vector<std::tuple<Component*, const Json*, std::string>> settings;
    GameObject* root = nullptr;
    try {
        root = LoadNode(node, nullptr, file, "", settings);
        // This context knows the root, unlike the one in LoadNode, since the whole tree exists by
        // now.
        LoadContext ctx(file, root);
        for (auto& [component, json, path] : settings) {
            // Find is used without a null check because each listed component was made by the same
            // registry's Create.
            const auto* info = ComponentRegistry::Instance().Find(*component);
            info->load(*component, *json, ctx, path);
        }
    } catch (...) {
        // When a setting fails, the tree is already complete, so it is taken out of _prototypes
        // before the error goes on.
        if (root) _prototypes.DestroyImmediate(root);
        throw;
    }
    return *root;
}

const GameObject& TemplateLibrary::Get(const std::string& path) {
    if (auto it = _templates.find(path); it != _templates.end()) return *it->second;
    // A path is in _loading from the end of its read to the end of its load. If a.json copies
    // b.json and b.json copies a.json, the second request for a.json arrives here and throws
    // instead of recursing forever. A TemplateRef in the settings that leads back is refused the
    // same way.
    if (_loading.count(path)) throw ContentError(path, "", "the template contains a copy of itself");
    // The reference is used while nested Get calls add further documents, so the container must
    // keep its entries in place when it grows.
    auto& doc = _documents[path];
    doc = Content::ReadJson(path);
    // Inserted only after the read, so a failing ReadJson leaves nothing to erase.
    _loading.insert(path);
    try {
        GameObject& root = LoadDocument(path, doc);
        _loading.erase(path);
        _templates[path] = &root;
        return root;
    } catch (...) {
        // Without this, a later attempt at the same path would be reported as a copy of itself.
        _loading.erase(path);
        throw;
    }
}

// Registers a template from memory; Get(name) then returns it without reading a file. The node is
// stored first, so the load works on the library's own document.
const GameObject& TemplateLibrary::Add(const std::string& name, const Json& node) {
    _documents[name] = node;
    GameObject& root = LoadDocument(name, _documents[name]);
    _templates[name] = &root;
    return root;
}

void TemplateLibrary::Clear() {
    _templates.clear();
    _assets.clear();
    // The roots are gathered in a separate list first, because destroying them changes the set
    // being walked.
    std::vector<GameObject*> roots;
    _prototypes.RootObjects(roots);
    for (GameObject* r : roots) _prototypes.DestroyImmediate(r);
    // Comes last, after the objects loaded from these documents are gone.
    _documents.clear();
}

// Null and "" both clear the reference. Any other path loads its template at once, so a broken one
// shows up while the settings that name it are being loaded.
void FieldCodec<TemplateRef>::Load(const Json& j, TemplateRef& v, const LoadContext& c, const std::string& p) {
    if (j.is_null()) {
        v = {};
        return;
    }
    if (!j.is_string()) c.Fail(p, std::string("expected a template path, found ") + detail::JsonTypeName(j));
    const std::string path = j.get<std::string>();
    if (path.empty()) {
        v = {};
        return;
    }
    v.path = path;
    // Borrowed from the library: the pointer dangles after TemplateLibrary::Clear.
    v.prototype = &TemplateLibrary::Instance().Get(path);
}

}  // namespace engine
