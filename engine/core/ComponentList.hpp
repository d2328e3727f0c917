// The components of one per-frame phase of a scene, in registration order (Component::SceneOrder).
// It may change while it is walked, and the walk stays what a walk over every component in order
// would have been: a removed entry is skipped from then on, an entry added behind the walk's position
// waits for the next walk, one added ahead of it is visited by this one.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/diagnostics/Assert.hpp"

namespace engine {

class ComponentList {
public:
    /// Adds `c` at its place in registration order; nothing when it is already in.
    void Insert(Component* c, std::uint64_t order) {
        const std::size_t at = Find(order);
        if (at < _entries.size() && _entries[at].order == order) {
            _entries[at].component = c;  // a hole left by a removal in this walk
            return;
        }
        _entries.insert(_entries.begin() + static_cast<std::ptrdiff_t>(at), Entry{order, c});
        if (_walking && at <= _cursor) ++_cursor;
    }

    /// Takes `c` out; nothing when it is not in.
    void Erase(std::uint64_t order) {
        const std::size_t at = Find(order);
        if (at >= _entries.size() || _entries[at].order != order) return;
        if (_walking) {
            _entries[at].component = nullptr;  // the walk's indices stay valid
            _holes = true;
        } else {
            _entries.erase(_entries.begin() + static_cast<std::ptrdiff_t>(at));
        }
    }

    /// Calls `visit(component)` for each entry in order.
    template <class F>
    void Walk(F&& visit) {
        RW_ASSERT(!_walking, "a phase list walked from inside its own walk");
        _walking = true;
        for (_cursor = 0; _cursor < _entries.size(); ++_cursor)
            if (Component* c = _entries[_cursor].component) visit(c);
        _walking = false;
        if (_holes) {
            std::erase_if(_entries, [](const Entry& e) { return e.component == nullptr; });
            _holes = false;
        }
    }

    std::size_t Size() const { return _entries.size(); }
    void Clear() { _entries.clear(); }

private:
    struct Entry {
        std::uint64_t order;
        Component* component;  // null: removed during the current walk
    };

    std::size_t Find(std::uint64_t order) const {
        const auto it = std::lower_bound(_entries.begin(), _entries.end(), order,
                                         [](const Entry& e, std::uint64_t o) { return e.order < o; });
        return static_cast<std::size_t>(it - _entries.begin());
    }

    std::vector<Entry> _entries;
    std::size_t _cursor = 0;
    bool _walking = false;
    bool _holes = false;
};

}  // namespace engine
