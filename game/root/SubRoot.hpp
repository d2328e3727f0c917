// A side root: grows by itself from where the player root spawned it, wandering in a randomly
// turning and jittering direction until it reaches MaxLength or stops making progress. Water it
// touches is reported through WaterFound. When it stops it raises FinishedGrowing once and removes
// its logic, its head and its ribbon component; the ribbon's last mesh stays on screen.
// Side roots are not steered, not slowed by obstacles, and ignore poison and the finish.
#pragma once

#include <memory>

#include "engine/content/TemplateLibrary.hpp"
#include "engine/core/Event.hpp"
#include "game/root/Root.hpp"
#include "game/root/RootConfig.hpp"
#include "utils/FloatRange.hpp"

namespace rw {

class SubRoot : public Root {
public:
    // Set by the parent before StartGrowing.
    engine::Vec3 PrimeDirection{};        // initial growth direction, unit, z = 0
    float Speed = 0;                      // length per second
    float MaxLength = 0;                  // length at which growth ends
    float Width = 0;                      // written to "_Width" at start
    engine::TemplateRef SubrootTemplate;  // handed over by the parent; not used here
    SubrootConfig Config;                 // handed over by the parent; not used here

    // Settings of the side-root template.
    float RotationDamp = 0;                                        // damping of the direction towards the target
    float AngleAmplitude = 0;                                      // degrees, largest turn of the target
    std::shared_ptr<FloatRange> DistanceBetweenTurns;              // length grown between two turns
    float DistortionAmplitude = 0;                                 // degrees, largest jolt of the direction
    std::shared_ptr<FloatRange> DirectionDistortingDeltaDistance;  // length grown between two jolts
    float MinLengthBySpeed = 0;                                    // s: least progress per second, in seconds of Speed

    /// Water taken from a pickup, with its amount; the side root keeps growing.
    engine::Event<float> WaterFound;
    /// Once, when growth has ended, before the side root removes its logic.
    engine::Event<> FinishedGrowing;

    /// Starts growing along PrimeDirection with the properties set above.
    void StartGrowing();

    static void DescribeSettings(engine::Schema<SubRoot>& s);

protected:
    void OnPhysicsStep() override;
    void OnWaterFound(float water) override;

private:
    bool IsGrowing() const { return _isGrowing && Length() < MaxLength; }
    void TurnDirection();
    void DestroyRoot();
    engine::Task Growing();
    engine::Task GrowingControl();
    engine::Task DirectionDistorting();

    engine::Vec3 _targetDirection{};
    engine::Vec3 _currentDirection{};
    float _lengthOfNextTurn = 0;
    bool _isGrowing = false;
};

}  // namespace rw
