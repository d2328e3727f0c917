// The result record of one run, copied when passed.
#pragma once

#include <cstdint>
#include <limits>

namespace rw {

/// Why a run ended: the finish, or the water gone (while poisoned, or with the tip stuck on a rock).
enum class RunEnd { OutOfWater, Finish, StuckOnRock, Poisoned };

struct GameOverData {
    float depth = 0;                        // depth reached, capped at the level's finish depth
    float depthProgress = 0;                // depth / finish depth, 0..1
    float depthRecord = 0;                  // best depth before this run
    float depthRecordProgress = 0;          // depthRecord / finish depth, 0..1
    int earnedMoney = 0;                    // money for the depth reached
    int bonusMoney = 0;                     // extra money from the gold bonus upgrade
    int stars = 0;                          // 0 up to MaxStars
    bool levelCompleted = false;            // the finish was reached
    int levelCompleteBonus = 0;             // reserved; stays 0 and is not shown
    RunEnd endReason = RunEnd::OutOfWater;  // shown on the summary under its title

    /// earnedMoney + bonusMoney, held at the largest count instead of wrapping.
    int TotalMoney() const {
        const std::int64_t sum = static_cast<std::int64_t>(earnedMoney) + bonusMoney;
        return sum > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : static_cast<int>(sum);
    }
};

}  // namespace rw
