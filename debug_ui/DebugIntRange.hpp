// A debug whole number picked with a slider (see DebugRange).
#pragma once

#include "debug_ui/DebugRange.hpp"

namespace rw {

class DebugIntRange : public DebugRange<int> {
public:
    static void DescribeSettings(engine::Schema<DebugIntRange>& s) { DescribeRangeSettings(s); }
};

}  // namespace rw
