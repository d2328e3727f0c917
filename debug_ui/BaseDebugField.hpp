// A field of the debug panel, as the panel sees it: something that can go back to its default.
#pragma once

#include "engine/core/Component.hpp"

namespace rw {

class BaseDebugField : public engine::Component {
public:
    virtual void ResetToDefault() = 0;
};

}  // namespace rw
