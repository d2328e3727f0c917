// Multicast events. A handler is either a member function bound to an object (identified by the
// pair, so the same handler can be added and removed again) or a free callable identified by the
// token returned from Add. Handlers added while the event is being raised are not called by that
// raise; handlers removed during a raise are skipped from then on.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

/// Identifies one added callable for removal.
struct EventToken {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

template <class... Args>
class Event {
public:
    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    /// Adds a member-function handler; identity is (object, method).
    template <auto Method, class C>
    void Add(C* object) {
        _handlers.push_back({[object](Args... a) { (object->*Method)(a...); }, object, MethodTag<Method>(), 0});
    }

    /// Removes the most recently added occurrence of (object, method); nothing when absent.
    template <auto Method, class C>
    void Remove(C* object) {
        RemoveWhere([&](const Handler& h) { return h.object == object && h.method == MethodTag<Method>(); });
    }

    /// Adds any callable; keep the token to remove it.
    EventToken Add(std::function<void(Args...)> fn) {
        EventToken token{++_nextToken};
        _handlers.push_back({std::move(fn), nullptr, nullptr, token.id});
        return token;
    }

    void Remove(EventToken token) {
        if (token) RemoveWhere([&](const Handler& h) { return h.token == token.id; });
    }

    /// Removes every handler bound to `object`.
    void RemoveAll(const void* object) {
        for (auto& h : _handlers)
            if (h.object == object) h.fn = nullptr;
        Compact();
    }

    void Clear() {
        for (auto& h : _handlers) h.fn = nullptr;
        Compact();
    }

    bool Empty() const {
        for (const auto& h : _handlers)
            if (h.fn) return false;
        return true;
    }

    int Count() const {
        int n = 0;
        for (const auto& h : _handlers) n += h.fn ? 1 : 0;
        return n;
    }

    void Invoke(Args... args) {
        ++_raising;
        const std::size_t count = _handlers.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (_handlers[i].fn) {
                // Copy: the handler may remove itself (or others) while running.
                auto fn = _handlers[i].fn;
                fn(args...);
            }
        }
        --_raising;
        Compact();
    }

private:
    struct Handler {
        std::function<void(Args...)> fn;
        const void* object;
        const void* method;
        std::uint64_t token;
    };

    template <auto Method>
    static const void* MethodTag() {
        static const char tag = 0;
        return &tag;
    }

    template <class Pred>
    void RemoveWhere(Pred pred) {
        for (std::size_t i = _handlers.size(); i-- > 0;) {
            if (_handlers[i].fn && pred(_handlers[i])) {
                _handlers[i].fn = nullptr;
                break;
            }
        }
        Compact();
    }

    void Compact() {
        if (_raising > 0) return;
        std::erase_if(_handlers, [](const Handler& h) { return !h.fn; });
    }

    std::vector<Handler> _handlers;
    std::uint64_t _nextToken = 0;
    int _raising = 0;
};

}  // namespace engine
