// Haptics as the rumble of a game controller, with a strength and duration per haptic type from
// the content; nothing at all without a controller. The game's vibration switch decides whether
// calls reach the backend in the first place.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Settings.hpp"
#include "engine/haptics/HapticsBackend.hpp"

namespace engine {

/// The two motors of whichever controller the player uses; false when there is none.
class RumbleMotors {
public:
    virtual ~RumbleMotors() = default;
    /// Each strength 0..1.
    virtual bool Rumble(float low, float high, int milliseconds) = 0;
};

/// Gamepad rumble for one haptic type ("Selection", "Success", "Warning", "LightImpact", "HeavyImpact").
struct RumbleSetting {
    std::string type;
    float low = 0.0f;      ///< 0..1 strength of the low-frequency motor
    float high = 0.0f;     ///< 0..1 strength of the high-frequency motor
    int milliseconds = 0;  ///< duration

    static void DescribeFields(Schema<RumbleSetting>& s) {
        s.Field("type", &RumbleSetting::type);
        s.Field("low", &RumbleSetting::low);
        s.Field("high", &RumbleSetting::high);
        s.Field("milliseconds", &RumbleSetting::milliseconds);
    }
};

class RumbleHaptics final : public HapticsBackend {
public:
    /// `motors` must outlive the backend. Unknown type names in `effects` are ignored.
    RumbleHaptics(RumbleMotors& motors, const std::vector<RumbleSetting>& effects);

    void Haptic(HapticType type) override;
    /// Both motors at `amplitude` / 255 (full for -1) for `milliseconds`.
    void Vibrate(long milliseconds, int amplitude) override;

private:
    struct Effect {
        float low = 0.0f;
        float high = 0.0f;
        int milliseconds = 0;
    };
    static constexpr int kTypes = 5;

    RumbleMotors& _motors;
    Effect _effects[kTypes];
};

}  // namespace engine
