// The player's balance in whole coins; every change is announced through BalanceChanged.
#pragma once

#include "game/economy/IFinances.hpp"

namespace rw {

class Wallet : public IFinances {
public:
    int Balance() const override { return _balance; }
    void SetBalance(int amount);
    /// Adds `amount`; a balance that would overflow stays at the largest count instead of wrapping.
    void Earn(int amount) override;
    bool TryPurchase(int price) override;

    /// a + b held within the 32-bit count (money products saturate instead of wrapping).
    static int SaturatingAdd(int a, int b);

private:
    int _balance = 0;
};

}  // namespace rw
