// Sends every analytics notification to two sinks in turn: the headless game's recording, and the
// game's own JSON lines file when the simulator keeps a data folder.
#pragma once

#include "game/analytics/AnalyticsSink.hpp"

namespace rw::app {

class AnalyticsTee final : public AnalyticsSink {
public:
    /// Neither is owned; both must outlive the tee.
    AnalyticsTee(AnalyticsSink& first, AnalyticsSink& second) : _first(first), _second(second) {}

    void LevelStart(int level) override {
        _first.LevelStart(level);
        _second.LevelStart(level);
    }
    void LevelEnd(int level, bool completed) override {
        _first.LevelEnd(level, completed);
        _second.LevelEnd(level, completed);
    }
    void Upgrade(const std::string& name) override {
        _first.Upgrade(name);
        _second.Upgrade(name);
    }
    void LevelCompletedAttribution(int level) override {
        _first.LevelCompletedAttribution(level);
        _second.LevelCompletedAttribution(level);
    }

private:
    AnalyticsSink& _first;
    AnalyticsSink& _second;
};

}  // namespace rw::app
