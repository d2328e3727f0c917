// A headless engine for tests: fixed frame steps, a fresh clock, a scene built by a lambda.
#pragma once

#include <functional>
#include <memory>

#include "engine/core/RandomSource.hpp"
#include "engine/core/Time.hpp"
#include "engine/loop/Engine.hpp"

namespace rw::test {

class EngineHarness {
public:
    explicit EngineHarness(engine::Engine::SceneBuilder builder = [](engine::Scene&) {}) {
        engine::Time::Reset();
        engine::RandomSource::Seed(1);
        _engine = std::make_unique<engine::Engine>(std::move(builder));
        _engine->Start();
    }
    ~EngineHarness() { engine::Time::Reset(); }

    engine::Engine& Engine() { return *_engine; }
    engine::Scene& Scene() { return _engine->ActiveScene(); }
    void Frame(float dt) { _engine->Frame(dt); }
    void Frames(int n, float dt) {
        for (int i = 0; i < n; ++i) _engine->Frame(dt);
    }
    /// Runs frames of `dt` until `seconds` of real time have passed.
    void RunFor(float seconds, float dt) {
        const double end = engine::Time::RealTime() + seconds - 1e-9;
        while (engine::Time::RealTime() < end) _engine->Frame(dt);
    }

private:
    std::unique_ptr<engine::Engine> _engine;
};

}  // namespace rw::test
