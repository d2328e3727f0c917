#include "app/HeadlessGame.hpp"

#include "app/AnalyticsTee.hpp"

#include "engine/audio/AudioService.hpp"
#include "engine/core/RandomSource.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Time.hpp"
#include "engine/haptics/HapticsService.hpp"
#include "engine/storage/DataFolder.hpp"
#include "engine/storage/Preferences.hpp"
#include "game/analytics/AnalyticsManager.hpp"
#include "game/flow/GameManager.hpp"
#include "game/flow/GameScene.hpp"
#include "game/root/RootManager.hpp"
#include "game/saves/SaveSystem.hpp"
#include "game/screens/GameOverUI.hpp"

namespace rw::app {

// The capacities are read from _options because the parameter has already been moved from, so
// _options must be declared before _audio and _haptics.
HeadlessGame::HeadlessGame(Options options)
    : _options(std::move(options)), _audio(_options.audioLogCapacity), _haptics(_options.audioLogCapacity) {
    _lock = engine::DataFolderLock::Take(_options.dataDir);  // DataFolderBusy while another game plays there
    engine::DataFolder::SetOverride(_options.dataDir);
    SaveSystem::FinishInterruptedChanges();  // a change cut short may hold the preferences too
    engine::Preferences::Open(engine::DataFolder::Path() / "preferences.json");
    engine::Time::Reset();
    engine::RandomSource::Seed(_options.seed);
    engine::AudioService::SetBackend(&_audio);
    engine::HapticsService::SetBackend(&_haptics);
    AnalyticsManager::SetSink(&_analytics);
    if (_options.analyticsFile) {
        // Timestamps come from simulated time added to a fixed epoch, so they do not depend on
        // when the run takes place.
        _analyticsFile = std::make_unique<JsonLinesAnalyticsSink>([] {
            const auto simulated = std::chrono::duration<double>(engine::Time::RealTime());
            return std::chrono::system_clock::time_point(std::chrono::seconds(kSimulatedEpoch)) +
                   std::chrono::duration_cast<std::chrono::system_clock::duration>(simulated);
        });
        _analyticsTee = std::make_unique<AnalyticsTee>(_analytics, *_analyticsFile);
        AnalyticsManager::SetSink(_analyticsTee.get());
    }
    GameScene::Preload(GameScene::kScenePath, _options.debugPanel);
    _engine = std::make_unique<engine::Engine>([](engine::Scene& scene) { GameScene::Build(scene); });
    if (_options.showBoost) {
        const bool show = *_options.showBoost;
        // Subscribed before Start, so a scene loaded there is covered as well as later ones. With
        // the option unset the summary keeps its own setting.
        _showBoost = _engine->SceneLoaded.Add([this, show] {
            if (auto* summary = Scene().FindObjectOfType<GameOverUI>(true)) summary->SetShowBoost(show);
        });
    }
    _engine->Start();
}

HeadlessGame::~HeadlessGame() {
    // The engine goes first, while the preferences and sinks its objects may still use are in
    // place. The services hold pointers to members of this object, so they are cleared before
    // those members are destroyed.
    _engine.reset();
    engine::Preferences::Close();
    engine::DataFolder::ClearOverride();
    AnalyticsManager::SetSink(nullptr);
    engine::AudioService::SetBackend(nullptr);
    engine::HapticsService::SetBackend(nullptr);
    engine::Time::Reset();
}

// Looked up on each call instead of cached, since a scene load can replace the object.
GameManager* HeadlessGame::Game() { return Scene().FindObjectOfType<GameManager>(true); }
RootManager* HeadlessGame::Roots() { return Scene().FindObjectOfType<RootManager>(true); }

void HeadlessGame::Frame() {
    if (_beforeFrame) _beforeFrame();
    _engine->Frame(_options.frameSeconds);
    if (_afterFrame) _afterFrame();
}

void HeadlessGame::RunFor(float seconds) {
    // The small slack absorbs rounding: ten steps of 0.1 add up to just under 1 in doubles and
    // would otherwise cost an eleventh frame.
    const double end = engine::Time::RealTime() + seconds - 1e-9;
    while (engine::Time::RealTime() < end) Frame();
}

bool HeadlessGame::RunUntil(const std::function<bool()>& done, float maxSeconds) {
    const double end = engine::Time::RealTime() + maxSeconds;
    // The condition is tested before the time limit, so success on the last frame still returns
    // true, and a limit of 0 tests once without running a frame.
    while (!done()) {
        if (engine::Time::RealTime() >= end) return false;
        Frame();
    }
    return true;
}

}  // namespace rw::app
