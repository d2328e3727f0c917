// A pool that creates its objects one per frame (the first one inside the constructor) and hands
// them out in turn: with a full pool of n the order is 1, 2, …, n − 1, 0, 1, …; while it fills, the
// turn goes round the objects made so far.
//
// The filling runs as a timed task of the initializer component and writes into the pool, so the
// pool stays where it was made (neither copied nor moved) and stops that task when it goes first;
// when the initializer goes first, its tasks end with it and the pool keeps what was made.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Task.hpp"
#include "engine/diagnostics/Assert.hpp"

namespace rw {

template <class T>
class ObjectPool {
public:
    using ObjectInitHandler = std::function<T()>;

    ObjectPool(int size, engine::Component& initializer, ObjectInitHandler instantiate)
        : _pool(static_cast<std::size_t>(size > 0 ? size : 0)), _initializer(&initializer) {
        _filling = initializer.StartTask(Fill(this, std::move(instantiate)));
    }
    ~ObjectPool() {
        if (engine::Component* initializer = _initializer.Get()) initializer->StopTask(_filling);
    }
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;
    ObjectPool(ObjectPool&&) = delete;
    ObjectPool& operator=(ObjectPool&&) = delete;

    /// The next object; asking before the first one is made is a mistake.
    T& Next() {
        RW_ASSERT(_poolCount > 0, "ObjectPool: no object made yet");
        _index += 1;
        return _pool[static_cast<std::size_t>(_index % _poolCount)];
    }
    /// Objects made so far.
    int Count() const { return _poolCount; }

private:
    // The factory is a parameter, not a capture: the task owns its copy.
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
    engine::Ref<engine::Component> _initializer;
    engine::TaskHandle _filling;
};

}  // namespace rw
