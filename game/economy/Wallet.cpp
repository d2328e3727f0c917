/*
 * Earning, buying and setting the balance all end in SetBalance, which stores the new count before
 * it raises BalanceChanged.
 */
#include "game/economy/Wallet.hpp"

#include <cstdint>
#include <limits>

namespace rw {

int Wallet::SaturatingAdd(int a, int b) {
    const std::int64_t sum = static_cast<std::int64_t>(a) + b;
    if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(sum);
}

void Wallet::SetBalance(int amount) {
    _balance = amount;
    BalanceChanged.Invoke(_balance);
}

void Wallet::Earn(int amount) { SetBalance(SaturatingAdd(_balance, amount)); }

bool Wallet::TryPurchase(int price) {
    if (_balance < price) return false;
    // A negative price passes the check above and raises the balance, so the difference is taken
    // in 64 bits and capped.
    const std::int64_t left = static_cast<std::int64_t>(_balance) - price;
    SetBalance(left > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : static_cast<int>(left));
    return true;
}

}  // namespace rw
