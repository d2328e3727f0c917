// A debug decimal number typed into an input field (see DebugNumber).
#pragma once

#include "debug_ui/DebugNumber.hpp"

namespace rw {

class DebugFloat : public DebugNumber<float> {
public:
    static void DescribeSettings(engine::Schema<DebugFloat>& s) { DescribeNumberSettings(s); }
};

}  // namespace rw
