// Which axes of a moved object stay pinned. A value record of three flags.
#pragma once

#include "engine/core/Math.hpp"

namespace engine {
template <class T>
class Schema;
}

namespace rw {

class MoveConstraints {
public:
    bool freezeX = false;
    bool freezeY = false;
    bool freezeZ = false;

    /// Every flagged axis of `value` takes that axis of `freezed`.
    void Freeze(engine::Vec3& value, engine::Vec3 freezed) const;

    /// Content fields "freezeX", "freezeY" and "freezeZ".
    static void DescribeFields(engine::Schema<MoveConstraints>& s);
};

}  // namespace rw
