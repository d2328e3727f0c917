/*
 * Plays one simulation: a chosen policy and a headless game in one data folder, for the requested
 * number of runs. Play settles the folder and turns known exceptions into an error text; PlayIn
 * builds the game and collects the records. Records and simulated time stay readable after a
 * failure and are reset by the next Play.
 */
#include "app/SimSession.hpp"

#include <algorithm>

#include "app/BotPolicy.hpp"
#include "app/HeadlessGame.hpp"
#include "app/TemporaryFolder.hpp"
#include "engine/core/Settings.hpp"
#include "engine/core/Time.hpp"
#include "engine/storage/DataFolderLock.hpp"

namespace rw::app {

// Null for an unknown name. The seed shapes only the casual player's habits.
std::unique_ptr<SimPolicy> SimSession::MakePolicy(std::string_view name, std::uint64_t seed) {
    if (name == "scripted") return std::make_unique<ScriptedPolicy>();
    if (name == "casual")
        return std::make_unique<BotPolicy>(UpgradeBuyer::Rule::Helpful, BotPolicy::CasualSteering(),
                                           BotPolicy::CasualHabits(seed));
    if (const auto rule = UpgradeBuyer::ParseRule(name)) return std::make_unique<BotPolicy>(*rule);
    return nullptr;
}

bool SimSession::Play(const SimSettings& settings, const std::function<void(const RunRecord&)>& onRun,
                      std::string& error) {
    _records.clear();
    _simulatedSeconds = 0;
    _folderBusy = false;
    try {
        if (!settings.dataDir.empty()) {
            std::filesystem::create_directories(settings.dataDir);
            return PlayIn(settings, settings.dataDir, onRun, error);
        }
        // Every save is synced to storage; in memory the syncs cost nothing, on a disk they would be
        // most of a simulation's time.
        const TemporaryFolder folder("rootward-sim-", TemporaryFolder::InMemoryRoot());
        // PlayIn has returned, and its game is gone, before the temporary folder is destroyed.
        return PlayIn(settings, folder.Path(), onRun, error);
    } catch (const std::filesystem::filesystem_error& e) {
        error = e.what();
    } catch (const engine::ContentError& e) {
        error = std::string("bad content: ") + e.what();
    } catch (const engine::DataFolderBusy& e) {
        error = e.what();
        // Lets the caller tell a busy folder from the other failures, which share the same false.
        _folderBusy = true;
    }
    return false;
}

bool SimSession::PlayIn(const SimSettings& settings, const std::filesystem::path& dir,
                        const std::function<void(const RunRecord&)>& onRun, std::string& error) {
    // Made before the game, so an unknown name fails without starting one.
    std::unique_ptr<SimPolicy> policy = MakePolicy(settings.policy, settings.seed);
    if (!policy) {
        error = "unknown policy \"" + settings.policy + "\"";
        return false;
    }
    HeadlessGame::Options options;
    options.dataDir = dir;
    options.seed = settings.seed;
    // A kept folder gets the game's analytics stream too; a temporary one would only be thrown away.
    options.analyticsFile = !settings.dataDir.empty();
    options.debugPanel = settings.debugPanel;
    if (settings.boost) options.showBoost = true;
    HeadlessGame game(options);
    SimRunner runner(game, *policy);
    _records.reserve(static_cast<std::size_t>(std::max(settings.runs, 0)));
    // With 0 runs the game is still built and closed, and the result is true.
    for (int i = 0; i < settings.runs; ++i) {
        RunRecord record;
        if (!runner.PlayRun(record, error)) {
            // Puts the run in front of the reason, as in "run 3: stuck waiting for the reload".
            // The unfinished record is dropped.
            error = "run " + std::to_string(i + 1) + ": " + error;
            _simulatedSeconds = engine::Time::RealTime();
            return false;
        }
        _records.push_back(std::move(record));
        if (onRun) onRun(_records.back());
    }
    // Read before the game goes: its destruction resets the clock.
    _simulatedSeconds = engine::Time::RealTime();
    return true;
}

}  // namespace rw::app
