/*
 * Overwrites the flagged axes of a vector in place and leaves the rest: with only freezeY set, (1,
 * 2, 3) against (7, 8, 9) becomes (1, 8, 3).
 */
#include "utils/MoveConstraints.hpp"

#include "engine/core/Settings.hpp"

namespace rw {

void MoveConstraints::Freeze(engine::Vec3& value, engine::Vec3 freezed) const {
    if (freezeX) value.x = freezed.x;
    if (freezeY) value.y = freezed.y;
    if (freezeZ) value.z = freezed.z;
}

void MoveConstraints::DescribeFields(engine::Schema<MoveConstraints>& s) {
    s.Field("freezeX", &MoveConstraints::freezeX);
    s.Field("freezeY", &MoveConstraints::freezeY);
    s.Field("freezeZ", &MoveConstraints::freezeZ);
}

}  // namespace rw
