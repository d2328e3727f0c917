// A debug whole number typed into an input field (see DebugNumber).
#pragma once

#include "debug_ui/DebugNumber.hpp"

namespace rw {

class DebugInt : public DebugNumber<int> {
public:
    static void DescribeSettings(engine::Schema<DebugInt>& s) { DescribeNumberSettings(s); }
};

}  // namespace rw
