// A debug action taking a decimal number (see DebugAction).
#pragma once

#include "debug_ui/DebugAction.hpp"

namespace rw {

class DebugFloatAction : public DebugAction<float> {
public:
    static void DescribeSettings(engine::Schema<DebugFloatAction>& s) { DescribeActionSettings(s); }
};

}  // namespace rw
