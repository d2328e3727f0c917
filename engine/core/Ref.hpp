// Weak references to scene objects and components: they read as null once the target is destroyed,
// so a task, tween or static cache that outlives its target finds out safely.
#pragma once

#include <memory>

#include "engine/diagnostics/Assert.hpp"

namespace engine {

/// Shared flag that lives as long as any weak reference to an object; cleared at destruction.
struct LifeToken {
    bool alive = true;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    /// Refers to `target`; T must expose `Life()` returning its shared LifeToken.
    Ref(T* target) : _ptr(target) {
        if (target) _life = target->Life();
    }
    template <class U>
    Ref(const Ref<U>& other) : _ptr(other.Raw()), _life(other.LifeWeak()) {}

    /// The target, or null when empty or destroyed.
    T* Get() const {
        if (!_ptr) return nullptr;
        auto life = _life.lock();
        return life && life->alive ? _ptr : nullptr;
    }
    /// The target; an empty or stale reference here is a programmer's mistake (checked).
    T* operator->() const { return Checked(); }
    T& operator*() const { return *Checked(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }

    /// The pointer as stored, even when stale (for remapping clones only).
    T* Raw() const { return _ptr; }
    const std::weak_ptr<LifeToken>& LifeWeak() const { return _life; }

private:
    T* Checked() const {
        T* target = Get();
        RW_ASSERT(target, "an empty or destroyed Ref was dereferenced");
        return target;
    }

    T* _ptr = nullptr;
    std::weak_ptr<LifeToken> _life;
};

}  // namespace engine
