// Headless haptics: nothing moves, every call is logged with the real time it happened at.
#pragma once

#include <cstddef>
#include <deque>

#include "engine/haptics/HapticsBackend.hpp"

namespace engine {

struct HapticLogEntry {
    enum class Kind { Haptic, Vibrate };

    double time = 0.0;  ///< engine real time (Time::RealTime) of the call
    Kind kind = Kind::Haptic;
    HapticType type = HapticType::Selection;  ///< meaningful for Kind::Haptic
    long milliseconds = 0;                    ///< meaningful for Kind::Vibrate
    int amplitude = 0;                        ///< meaningful for Kind::Vibrate
};

class RecordingHaptics final : public HapticsBackend {
public:
    /// Keeps the newest `logCapacity` entries and drops older ones.
    explicit RecordingHaptics(std::size_t logCapacity = 100000) : _logCapacity(logCapacity) {}

    void Haptic(HapticType type) override;
    void Vibrate(long milliseconds, int amplitude) override;

    const std::deque<HapticLogEntry>& Log() const { return _log; }
    void ClearLog() { _log.clear(); }
    /// Entries dropped because the log was full.
    std::size_t DroppedEntries() const { return _dropped; }
    /// Haptic entries of `type` in the log.
    int Count(HapticType type) const;

private:
    void Record(const HapticLogEntry& entry);

    std::size_t _logCapacity;
    std::size_t _dropped = 0;
    std::deque<HapticLogEntry> _log;
};

}  // namespace engine
