/*
 * Both kinds of call become timestamped entries that pass through Record, which keeps the log
 * within its capacity.
 */
#include "engine/haptics/RecordingHaptics.hpp"

#include "engine/core/Time.hpp"

namespace engine {

void RecordingHaptics::Haptic(HapticType type) {
    Record(HapticLogEntry{Time::RealTime(), HapticLogEntry::Kind::Haptic, type, 0, 0});
}

void RecordingHaptics::Vibrate(long milliseconds, int amplitude) {
    // Selection only fills the field here; Count checks the kind, so vibrations are not counted as
    // selections.
    Record(HapticLogEntry{Time::RealTime(), HapticLogEntry::Kind::Vibrate, HapticType::Selection, milliseconds,
                          amplitude});
}

void RecordingHaptics::Record(const HapticLogEntry& entry) {
    if (_logCapacity == 0) return;
    // With a capacity of 2, the third call removes the first entry and makes _dropped 1.
    if (_log.size() == _logCapacity) {
        _log.pop_front();
        ++_dropped;
    }
    _log.push_back(entry);
}

int RecordingHaptics::Count(HapticType type) const {
    int count = 0;
    for (const HapticLogEntry& e : _log)
        if (e.kind == HapticLogEntry::Kind::Haptic && e.type == type) ++count;
    return count;
}

}  // namespace engine
