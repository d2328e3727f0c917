// A pool that creates its objects one per frame (the first one inside the constructor) and hands
// them out in turn: with a full pool of n the order is 1, 2, …, n − 1, 0, 1, …
#pragma once

#include <functional>
#include <vector>

#include "engine/Component.hpp"
#include "engine/Task.hpp"

namespace rw {

template <class T>
class ObjectPool {
public:
    using ObjectInitHandler = std::function<T()>;

    ObjectPool(int size, engine::Component& initializer, ObjectInitHandler instantiate)
        : _pool(static_cast<std::size_t>(size > 0 ? size : 0)) {
        initializer.StartTask(Fill(this, std::move(instantiate)));
    }

    /// The next object; only once at least one exists.
    T& Next() {
        _index += 1;
        return _pool[static_cast<std::size_t>(_index % _poolCount)];
    }
    int Count() const { return _poolCount; }

private:
    static engine::Task Fill(ObjectPool* self, ObjectInitHandler instantiate) {
        for (std::size_t i = 0; i < self->_pool.size(); ++i) {
            self->_pool[i] = instantiate();
            self->_poolCount += 1;
            if (i + 1 < self->_pool.size()) co_await engine::WaitNextFrame{};
        }
    }

    std::vector<T> _pool;
    int _index = 0;
    int _poolCount = 0;
};

}  // namespace rw
