// Headless particle effects: nothing is drawn, every start is logged with the real time of the call.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

#include "engine/fx/ParticleBackend.hpp"

namespace engine {

struct ParticleLogEntry {
    double time = 0.0;  ///< engine real time (Time::RealTime) of the start
    std::string effect;
    Vec3 position;
};

class RecordingParticles final : public ParticleBackend {
public:
    /// Keeps the newest `logCapacity` entries and drops older ones.
    explicit RecordingParticles(std::size_t logCapacity = 100000) : _logCapacity(logCapacity) {}

    void Play(const std::string& effect, Vec3 position) override;

    const std::deque<ParticleLogEntry>& Log() const { return _log; }
    void ClearLog() { _log.clear(); }
    /// Starts of `effect` in the log.
    int PlayCount(std::string_view effect) const;

private:
    std::size_t _logCapacity;
    std::deque<ParticleLogEntry> _log;
};

}  // namespace engine
