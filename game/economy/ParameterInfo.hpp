// Read-only view of one upgrade parameter.
#pragma once

namespace rw {

class ParameterInfo {
public:
    virtual ~ParameterInfo() = default;
    /// Not at the highest level, and the wallet covers the next level's price.
    virtual bool IsUpgradeAvailable() const = 0;
    virtual int CurrentLevel() const = 0;
};

}  // namespace rw
