// Scoped event subscriptions: a Subscription removes its handler when it is destroyed or reset, and
// does nothing when the event went first. Keep it as long as the handler should stay: in a member, in
// a Subscriptions list, or with the component (Component::KeepWhileEnabled, KeepUntilDestroyed).
// The scene's draw lists and physics world hand out the same handles for what they list.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

namespace detail {
/// Shared by one event and its subscriptions; the event clears `event` when it is destroyed.
struct EventLink {
    void* event = nullptr;
    void (*remove)(void* event, std::uint64_t id) = nullptr;
};
}  // namespace detail

class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    Subscription(std::shared_ptr<detail::EventLink> link, std::uint64_t id) : _link(std::move(link)), _id(id) {}
    Subscription(Subscription&& o) noexcept : _link(std::move(o._link)), _id(std::exchange(o._id, 0)) {}
    Subscription& operator=(Subscription&& o) noexcept {
        if (this != &o) {
            Reset();
            _link = std::move(o._link);
            _id = std::exchange(o._id, 0);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    /// Removes the handler now (also from inside the handler itself); harmless when already gone.
    void Reset() {
        if (_link && _link->event) _link->remove(_link->event, _id);
        _link.reset();
        _id = 0;
    }
    /// Holds a handler of an event that still exists.
    explicit operator bool() const { return _link && _link->event; }

private:
    std::shared_ptr<detail::EventLink> _link;
    std::uint64_t _id = 0;
};

/// Subscriptions kept together and removed together.
class Subscriptions {
public:
    void Add(Subscription subscription) { _items.push_back(std::move(subscription)); }
    /// Removes every handler kept here.
    void Clear() { _items.clear(); }
    bool Empty() const { return _items.empty(); }

private:
    std::vector<Subscription> _items;
};

}  // namespace engine
