// A min/max pair of floats in which most tuning values are given. A reference record: settings and
// configuration hold it through std::shared_ptr<FloatRange>, and whoever is handed it shares it.
#pragma once

#include <string>

namespace engine {
template <class T>
class Schema;
}

namespace rw {

class FloatRange {
public:
    /// Lower end. Min <= Max is expected but not checked; reversed ranges are not repaired.
    float Min = 0.0f;
    /// Upper end.
    float Max = 0.0f;

    FloatRange() = default;
    FloatRange(float min, float max) : Min(min), Max(max) {}

    /// A new uniform draw in [Min, Max], both ends possible.
    float Rand() const;
    /// Min when `value` is below Min, otherwise Max when it is above Max, otherwise `value`: the lower
    /// test comes first. A reversed range (Min > Max) is not repaired: FloatRange(5, 2).Clamp(3) is 5,
    /// Clamp(6) is 2. The game's one clamp rule (the camera bounds and MathUtils::Clamp use it too).
    float Clamp(float value) const;
    /// "[Min : Max]" with each end in its shortest exact form and a "." separator: "[1.5 : 2]".
    std::string ToString() const;

    /// Content fields "Min" and "Max".
    static void DescribeFields(engine::Schema<FloatRange>& s);
};

}  // namespace rw
