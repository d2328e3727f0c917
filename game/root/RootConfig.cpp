/*
 * Ties each RootConfig field to a settings key of the same name. Nineteen keys are declared with
 * Field, and MaxFillingUpTime alone with Optional. A key and its member have to be changed
 * together, because the string is what the stored configuration is matched by.
 */
#include "game/root/RootConfig.hpp"

namespace rw {

void RootConfig::DescribeFields(engine::Schema<RootConfig>& s) {
    s.Field("StartWaterAmount", &RootConfig::StartWaterAmount);
    s.Field("WaterAddingPerSecond", &RootConfig::WaterAddingPerSecond);
    s.Field("DrawingWaterPerUnit", &RootConfig::DrawingWaterPerUnit);
    s.Field("MinWaitTimeForFillingUp", &RootConfig::MinWaitTimeForFillingUp);
    s.Field("FillingUpSpeed", &RootConfig::FillingUpSpeed);
    s.Field("PoisonedLosingCoeff", &RootConfig::PoisonedLosingCoeff);
    s.Field("PoisonActingTime", &RootConfig::PoisonActingTime);
    s.Field("LengthToWidth", &RootConfig::LengthToWidth);
    s.Field("SubrootSpeed", &RootConfig::SubrootSpeed);
    s.Field("BranchingDistanceCoef", &RootConfig::BranchingDistanceCoef);
    s.Field("BranchLengthCoef", &RootConfig::BranchLengthCoef);
    s.Field("BranchDirectionAngle", &RootConfig::BranchDirectionAngle);
    s.Field("TimeBeforeShake", &RootConfig::TimeBeforeShake);
    s.Field("ShakeDuration", &RootConfig::ShakeDuration);
    s.Field("ShakeStrength", &RootConfig::ShakeStrength);
    s.Field("StepSoundPlayingDeltaLength", &RootConfig::StepSoundPlayingDeltaLength);
    s.Field("MaxGrowingSoundPitch", &RootConfig::MaxGrowingSoundPitch);
    s.Field("GrowingSoundPitchCoeff", &RootConfig::GrowingSoundPitchCoeff);
    s.Field("MinGrowingSoundPitchingDuration", &RootConfig::MinGrowingSoundPitchingDuration);
    // The only key declared Optional: the member starts at 0, which stands for no limit on the
    // walk, so a configuration without the key still has a defined meaning.
    s.Optional("MaxFillingUpTime", &RootConfig::MaxFillingUpTime);
}

}  // namespace rw
