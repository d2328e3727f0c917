// How the debug panel's fields reach game values: content gives each field a list of bindings, each
// naming a target object by its path from the scene's root objects ("Game/Root") and a handler by
// name ("GrowDamp"); the game registers the handlers under those names, per value type, before its
// scene loads:
//
//   DebugBindings<float>::Register<GrowRoot>("GrowDamp", [](GrowRoot& root, float v) { root.GrowDamp = v; });
//
// A binding whose handler, object or component is missing logs an error line and does nothing.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "debug_ui/DebugBinding.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/diagnostics/Log.hpp"

namespace rw {

/// The handlers for values of type T (bool, int or float), by name. Main thread only.
template <class T>
class DebugBindings {
public:
    using Handler = std::function<void(engine::GameObject& target, T value)>;

    DebugBindings() = delete;

    /// Adds or replaces the handler `name`.
    static void Register(const std::string& name, Handler handler) { Table()[name] = std::move(handler); }
    /// A handler that works on the target's component C (an error line when the target has none).
    template <class C>
    static void Register(const std::string& name, std::function<void(C&, T)> handler) {
        Register(name, [name, handler = std::move(handler)](engine::GameObject& target, T value) {
            if (C* component = target.GetComponent<C>())
                handler(*component, value);
            else
                engine::Log::Error("Debug binding '" + name + "': '" + target.Name() + "' lacks its component");
        });
    }
    static const Handler* Find(std::string_view name) {
        const auto& table = Table();
        const auto it = table.find(name);
        return it == table.end() ? nullptr : &it->second;
    }
    static void Unregister(std::string_view name) {
        auto& table = Table();
        if (auto it = table.find(name); it != table.end()) table.erase(it);
    }
    static void Clear() { Table().clear(); }

    /// Calls the handler of every binding with `value` on its target in `scene`.
    static void Invoke(const std::vector<DebugBinding>& bindings, const engine::Scene& scene, T value) {
        for (const DebugBinding& binding : bindings) {
            const Handler* handler = Find(binding._binding);
            if (!handler) {
                engine::Log::Error("No debug binding named '" + binding._binding + "'");
                continue;
            }
            engine::GameObject* target = binding.FindTarget(scene);
            if (!target) {
                engine::Log::Error("Debug binding '" + binding._binding + "': no object at '" + binding._target + "'");
                continue;
            }
            (*handler)(*target, value);
        }
    }

private:
    static std::map<std::string, Handler, std::less<>>& Table() {
        static std::map<std::string, Handler, std::less<>> table;
        return table;
    }
};

}  // namespace rw
