// Tuning of the player root, kept in the game configuration asset.
#pragma once

#include <memory>

#include "engine/core/Settings.hpp"
#include "utils/FloatRange.hpp"

namespace rw {

struct RootConfig {
    float StartWaterAmount = 0;         // water at initialisation
    float WaterAddingPerSecond = 0;     // rate at which found water flows in
    float DrawingWaterPerUnit = 0;      // water per unit of root length on the water display
    float MinWaitTimeForFillingUp = 0;  // s, shortest wait after the water is gone before the run may end
    float FillingUpSpeed = 0;           // length/s of the end-of-run walk back along the root
    float PoisonedLosingCoeff = 0;      // factor on the water loss while poisoned
    float PoisonActingTime = 0;         // s, duration of one poisoning
    float LengthToWidth = 0;            // side-root width per cube root of its length
    float SubrootSpeed = 0;             // side-root speed as a factor of the root's speed
    std::shared_ptr<FloatRange> BranchingDistanceCoef;  // random factor on the length between branchings
    std::shared_ptr<FloatRange> BranchLengthCoef;       // random factor on a side root's length
    std::shared_ptr<FloatRange> BranchDirectionAngle;   // degrees off the growth direction
    float TimeBeforeShake = 0;                          // s between touching the finish and the camera shake
    float ShakeDuration = 0;                            // s of the shake, and of the wait after it
    float ShakeStrength = 0;
    float StepSoundPlayingDeltaLength = 0;      // growth between two step sounds
    float MaxGrowingSoundPitch = 0;             // factor by which the filling-up sound's pitch rises
    float GrowingSoundPitchCoeff = 0;           // starting pitch of the filling-up sound
    float MinGrowingSoundPitchingDuration = 0;  // s, shortest duration of the pitch rise
    float MaxFillingUpTime = 0;                 // s, longest end-of-run walk: a long root is walked faster; 0: no limit

    static void DescribeFields(engine::Schema<RootConfig>& s);
};

struct SubrootConfig {
    float FillingTime = 0;  // handed to every side root; nothing reads it
    static void DescribeFields(engine::Schema<SubrootConfig>& s) {
        // Kept in the format, read by nothing yet: handed to every side root, which has no use for it.
        s.Field("FillingTime", &SubrootConfig::FillingTime);
    }
};

}  // namespace rw
