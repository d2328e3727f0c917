/*
 * Both overloads share one scan that stops at the first true; the list is viewed, not copied.
 */
#include "utils/Logical.hpp"

namespace rw {

bool Logical::Any(std::span<const bool> predicates) {
    for (bool p : predicates)
        if (p) return true;
    return false;
}

bool Logical::Any(std::initializer_list<bool> predicates) {
    return Any(std::span<const bool>(predicates.begin(), predicates.size()));
}

}  // namespace rw
