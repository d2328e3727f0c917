// Boolean helpers over lists of conditions.
#pragma once

#include <initializer_list>
#include <span>

namespace rw {

class Logical {
public:
    Logical() = delete;

    /// True when any element is true; false for none.
    static bool Any(std::span<const bool> predicates);
    static bool Any(std::initializer_list<bool> predicates);
};

}  // namespace rw
