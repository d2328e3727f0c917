// The five upgradable values of the player root, computed afresh at every read.
#pragma once

namespace rw {

class IRootParameters {
public:
    virtual ~IRootParameters() = default;
    virtual float Speed() const = 0;          // length per second
    virtual float WaterLoss() const = 0;      // water per second of growth
    virtual float NumberOfRoots() const = 0;  // side roots per water find and branching spacing
    virtual float LengthOfRoots() const = 0;  // base length of a side root
    virtual float GoldBonus() const = 0;      // factor of a run's bonus money
};

}  // namespace rw
