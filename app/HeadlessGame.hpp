// The game without a window: the real scene at a fixed frame step, a seeded random source, the
// recording audio, haptics and analytics backends, preferences and saves in a data folder of its own.
// Used by the simulator and by the end-to-end tests.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "engine/audio/RecordingAudioBackend.hpp"
#include "engine/haptics/RecordingHaptics.hpp"
#include "engine/loop/Engine.hpp"
#include "engine/storage/DataFolderLock.hpp"
#include "game/analytics/JsonLinesAnalyticsSink.hpp"
#include "game/analytics/RecordingAnalyticsSink.hpp"

namespace rw {
class GameManager;
class RootManager;
}

namespace rw::app {

class HeadlessGame {
public:
    struct Options {
        std::filesystem::path dataDir;  // saves, preferences and analytics go here
        std::uint64_t seed = 1;
        float frameSeconds = 1.0f / 60.0f;
        std::size_t audioLogCapacity = 4096;
        /// Also append the analytics stream to the data folder, as the game does, with times on a
        /// simulated clock: kSimulatedEpoch plus the seconds the game has run.
        bool analyticsFile = false;
        bool debugPanel = true;  // false: the scene as release builds have it, without the developer panel
        /// Overrides the summary's boost switch of the content in every scene load when set.
        std::optional<bool> showBoost;
    };
    /// 2000-01-01T00:00:00Z, where the simulated analytics clock starts.
    static constexpr std::int64_t kSimulatedEpoch = 946684800;

    /// engine::DataFolderBusy when another game uses the data folder (nothing there is touched then).
    explicit HeadlessGame(Options options);
    /// Destroys the scene (its components save their records) and closes the preferences.
    ~HeadlessGame();
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    engine::Engine& Engine() { return *_engine; }
    engine::Scene& Scene() { return _engine->ActiveScene(); }
    GameManager* Game();
    RootManager* Roots();

    void Frame();
    /// Called right before and right after every frame, for measurements (empty: none).
    void SetFrameObservers(std::function<void()> before, std::function<void()> after) {
        _beforeFrame = std::move(before);
        _afterFrame = std::move(after);
    }
    /// Runs frames for `seconds` of real time.
    void RunFor(float seconds);
    /// Runs frames until `done` holds or `maxSeconds` of real time passed; true when it held.
    bool RunUntil(const std::function<bool()>& done, float maxSeconds);

    engine::RecordingAudioBackend& Audio() { return _audio; }
    engine::RecordingHaptics& Haptics() { return _haptics; }
    RecordingAnalyticsSink& Analytics() { return _analytics; }
    float FrameSeconds() const { return _options.frameSeconds; }

private:
    Options _options;
    std::unique_ptr<engine::DataFolderLock> _lock;  // released after everything else is gone
    engine::RecordingAudioBackend _audio;
    engine::RecordingHaptics _haptics;
    RecordingAnalyticsSink _analytics;
    std::unique_ptr<JsonLinesAnalyticsSink> _analyticsFile;
    std::unique_ptr<AnalyticsSink> _analyticsTee;
    std::unique_ptr<engine::Engine> _engine;
    engine::Subscription _showBoost;  // sets the summary's boost switch in every loaded scene
    std::function<void()> _beforeFrame;
    std::function<void()> _afterFrame;
};

}  // namespace rw::app
