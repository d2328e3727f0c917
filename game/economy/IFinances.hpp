// What the upgrade blocks see of the wallet.
#pragma once

#include "engine/core/Event.hpp"

namespace rw {

class IFinances {
public:
    virtual ~IFinances() = default;
    /// Raised with the new balance every time the balance is set, also when it does not change.
    engine::Event<int> BalanceChanged;
    virtual int Balance() const = 0;
    /// Takes `price` when the balance covers it; otherwise false and nothing changes.
    virtual bool TryPurchase(int price) = 0;
    virtual void Earn(int amount) = 0;
};

}  // namespace rw
