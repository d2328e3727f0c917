// A fixed-capacity ring buffer: each write takes the next slot, overwriting the oldest once full.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace rw {

template <class T>
class Buffer {
public:
    /// `size` slots; a size of 0 or less gets one slot.
    explicit Buffer(int size) : _capacity(size > 1 ? size : 1) { _buffer.resize(static_cast<std::size_t>(_capacity)); }

    /// Number of slots.
    int Capacity() const { return _capacity; }
    /// Number of filled slots, at most Capacity().
    int Count() const { return _count; }

    void Write(T element) {
        _buffer[static_cast<std::size_t>(_index)] = std::move(element);
        _index = (_index + 1) % _capacity;
        if (_count < _capacity) _count += 1;
    }

    /// A copy of the first Count() slots in slot order. Once the buffer has wrapped this is not the order
    /// of writing: capacity 3 after a, b, c, d gives [d, b, c].
    std::vector<T> GetAll() const { return std::vector<T>(_buffer.begin(), _buffer.begin() + _count); }

    /// Empties the buffer; the slots keep their old contents until overwritten.
    void Clear() {
        _count = 0;
        _index = 0;
    }

private:
    std::vector<T> _buffer;
    int _index = 0;  // slot of the next write
    int _capacity;
    int _count = 0;
};

}  // namespace rw
