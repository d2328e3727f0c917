// A debug action taking a whole number (see DebugAction).
#pragma once

#include "debug_ui/DebugAction.hpp"

namespace rw {

class DebugIntAction : public DebugAction<int> {
public:
    static void DescribeSettings(engine::Schema<DebugIntAction>& s) { DescribeActionSettings(s); }
};

}  // namespace rw
