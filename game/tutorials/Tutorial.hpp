// A first-run tutorial: begun by the tutorial sequencing, raises Ended when the player did what it asks.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"

namespace rw {

class Tutorial : public engine::Component {
public:
    engine::Event<> Ended;
    virtual void Begin() = 0;

protected:
    void End() { Ended.Invoke(); }
};

}  // namespace rw
