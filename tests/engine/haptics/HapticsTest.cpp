// The recording haptics backend: what the game's vibration switch is checked against.
#include <gtest/gtest.h>

#include "engine/core/Time.hpp"
#include "engine/haptics/RecordingHaptics.hpp"

namespace {

using engine::HapticLogEntry;
using engine::HapticType;

// The clock is static and shared with other tests in this process, so it is reset both before the
// first call and at the end.
TEST(RecordingHaptics, LogsEveryCallInOrderWithTheRealTime) {
    engine::Time::Reset();
    engine::RecordingHaptics haptics;
    haptics.Haptic(HapticType::Selection);
    engine::Time::BeginFrame(0.25f);
    haptics.Haptic(HapticType::HeavyImpact);
    haptics.Vibrate(40, 128);
    haptics.Haptic(HapticType::Selection);

    ASSERT_EQ(haptics.Log().size(), 4u);
    EXPECT_EQ(haptics.Log()[0].kind, HapticLogEntry::Kind::Haptic);
    EXPECT_EQ(haptics.Log()[1].type, HapticType::HeavyImpact);
    // Nothing moves the clock between the second call and this line, so exact equality holds.
    EXPECT_DOUBLE_EQ(haptics.Log()[1].time, engine::Time::RealTime());
    EXPECT_GT(haptics.Log()[1].time, haptics.Log()[0].time);
    EXPECT_EQ(haptics.Log()[2].kind, HapticLogEntry::Kind::Vibrate);
    EXPECT_EQ(haptics.Log()[2].milliseconds, 40);
    EXPECT_EQ(haptics.Log()[2].amplitude, 128);
    // The Selection calls are entries 0 and 3; the Vibrate entry between them must not add to the
    // count.
    EXPECT_EQ(haptics.Count(HapticType::Selection), 2);
    EXPECT_EQ(haptics.Count(HapticType::Success), 0);
    engine::Time::Reset();
}

TEST(RecordingHaptics, KeepsTheNewestEntriesWithinItsCapacity) {
    engine::RecordingHaptics haptics(2);
    for (HapticType t : {HapticType::Selection, HapticType::Success, HapticType::Warning}) haptics.Haptic(t);
    ASSERT_EQ(haptics.Log().size(), 2u);
    // With room for 2 entries, the third call pushes out Selection, the oldest, leaving Success
    // then Warning and one dropped entry.
    EXPECT_EQ(haptics.Log().front().type, HapticType::Success);
    EXPECT_EQ(haptics.DroppedEntries(), 1u);
}

}  // namespace
