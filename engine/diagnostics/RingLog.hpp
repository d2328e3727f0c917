// A log of the newest entries up to a capacity, oldest first, as the headless backends keep of what
// they were asked to do. Its storage doubles while it fills and is then reused in a ring, so logging
// allocates only on the log's few growth steps, never once it is full.
#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <utility>
#include <vector>

namespace engine {

template <class Entry>
class RingLog {
public:
    explicit RingLog(std::size_t capacity) : _capacity(capacity) {}

    std::size_t size() const { return _size; }
    bool empty() const { return _size == 0; }
    /// The `i`-th oldest entry.
    const Entry& operator[](std::size_t i) const { return _slots[(_first + i) % _slots.size()]; }
    const Entry& front() const { return (*this)[0]; }
    const Entry& back() const { return (*this)[_size - 1]; }
    void clear() {
        _first = 0;
        _size = 0;
    }

    /// Appends `entry`; when full, the oldest entry makes room and true is returned.
    bool push_back(Entry entry) {
        if (_capacity == 0) return false;
        if (_size == _capacity) {
            _slots[_first] = std::move(entry);
            _first = (_first + 1) % _slots.size();
            return true;
        }
        if (_size == _slots.size()) Grow();
        _slots[(_first + _size) % _slots.size()] = std::move(entry);
        ++_size;
        return false;
    }

    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Entry;
        using difference_type = std::ptrdiff_t;
        using pointer = const Entry*;
        using reference = const Entry&;
        const_iterator(const RingLog* log, std::size_t at) : _log(log), _at(at) {}
        reference operator*() const { return (*_log)[_at]; }
        pointer operator->() const { return &(*_log)[_at]; }
        const_iterator& operator++() {
            ++_at;
            return *this;
        }
        bool operator==(const const_iterator& other) const { return _at == other._at; }

    private:
        const RingLog* _log;
        std::size_t _at;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, _size}; }

private:
    /// Doubles the storage (up to the capacity), the entries oldest first again.
    void Grow() {
        const std::size_t room = std::min(_capacity, std::max<std::size_t>(16, _slots.size() * 2));
        std::vector<Entry> slots;
        slots.reserve(room);
        for (std::size_t i = 0; i < _size; ++i) slots.push_back(std::move(_slots[(_first + i) % _slots.size()]));
        slots.resize(room);
        _slots = std::move(slots);
        _first = 0;
    }

    std::size_t _capacity;
    std::vector<Entry> _slots;
    std::size_t _first = 0;  // the oldest entry's slot
    std::size_t _size = 0;
};

}  // namespace engine
