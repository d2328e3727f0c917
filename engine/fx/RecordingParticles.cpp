/*
 * Logs effect starts up to a capacity, dropping the oldest first; counts cover only what remains.
 */
#include "engine/fx/RecordingParticles.hpp"

#include "engine/core/Time.hpp"

namespace engine {

void RecordingParticles::Play(const std::string& effect, Vec3 position) {
    // Without this, pop_front would run on an empty deque.
    if (_logCapacity == 0) return;
    if (_log.size() >= _logCapacity) _log.pop_front();
    _log.push_back({Time::RealTime(), effect, position});
}

int RecordingParticles::PlayCount(std::string_view effect) const {
    int n = 0;
    for (const auto& e : _log) n += e.effect == effect ? 1 : 0;
    return n;
}

}  // namespace engine
