// A debug decimal number picked with a slider (see DebugRange).
#pragma once

#include "debug_ui/DebugRange.hpp"

namespace rw {

class DebugFloatRange : public DebugRange<float> {
public:
    static void DescribeSettings(engine::Schema<DebugFloatRange>& s) { DescribeRangeSettings(s); }
};

}  // namespace rw
