// Multicast events. Adding a handler returns a Subscription that removes it again when dropped, so
// no subscriber writes its removal by hand. A member-function handler on an object with a life token
// (components, scene objects) is also skipped once that object is destroyed, wherever the
// subscription is kept. Handlers added while the event is being raised are not called by that raise;
// handlers removed during a raise are skipped from then on.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Ref.hpp"
#include "engine/core/Subscription.hpp"

namespace engine {

template <class... Args>
class Event {
public:
    Event() : _link(std::make_shared<detail::EventLink>(detail::EventLink{this, &Event::RemoveById})) {}
    ~Event() { _link->event = nullptr; }
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    /// Calls `(object->*Method)(args...)` on every raise until the subscription is dropped or the
    /// object (when it has a life token) is destroyed.
    template <auto Method, class C>
    Subscription Add(C* object) {
        std::weak_ptr<LifeToken> life;
        if constexpr (requires { object->Life(); })
            if (object) life = object->Life();
        return Insert([object](Args... a) { (object->*Method)(a...); }, std::move(life));
    }

    /// Calls `fn` on every raise until the subscription is dropped.
    Subscription Add(std::function<void(Args...)> fn) { return Insert(std::move(fn), {}); }

    /// Removes every handler; their subscriptions become harmless.
    void Clear() {
        for (auto& h : _handlers) h.fn = nullptr;
        Compact();
    }

    bool Empty() const { return Count() == 0; }

    /// Handlers that a raise would call now.
    int Count() const {
        int n = 0;
        for (const auto& h : _handlers) n += Live(h) ? 1 : 0;
        return n;
    }

    void Invoke(Args... args) {
        ++_raising;
        const std::size_t count = _handlers.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (!Live(_handlers[i])) {
                _handlers[i].fn = nullptr;  // its owner is gone
                continue;
            }
            // Copy: the handler may remove itself (or others), or add handlers, while running.
            auto fn = _handlers[i].fn;
            fn(args...);
        }
        --_raising;
        Compact();
    }

private:
    struct Handler {
        std::function<void(Args...)> fn;
        std::weak_ptr<LifeToken> life;  // empty: not tied to an object's life
        bool bound = false;
        std::uint64_t id = 0;
    };

    static bool Live(const Handler& h) {
        if (!h.fn) return false;
        if (!h.bound) return true;
        const auto life = h.life.lock();
        return life && life->alive;
    }

    Subscription Insert(std::function<void(Args...)> fn, std::weak_ptr<LifeToken> life) {
        const bool bound = !life.expired();
        _handlers.push_back({std::move(fn), std::move(life), bound, ++_nextId});
        return Subscription(_link, _nextId);
    }

    static void RemoveById(void* self, std::uint64_t id) {
        auto& event = *static_cast<Event*>(self);
        for (auto& h : event._handlers)
            if (h.id == id) h.fn = nullptr;
        event.Compact();
    }

    void Compact() {
        if (_raising > 0) return;
        std::erase_if(_handlers, [](const Handler& h) { return !h.fn; });
    }

    std::vector<Handler> _handlers;
    std::shared_ptr<detail::EventLink> _link;
    std::uint64_t _nextId = 0;
    int _raising = 0;
};

}  // namespace engine
