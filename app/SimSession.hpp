// One simulation: a headless game in its own data folder, played run after run by a named policy.
// The same settings give the same records.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/SimRunner.hpp"

namespace rw::app {

struct SimSettings {
    int runs = 10;
    std::uint64_t seed = 1;
    /// "cheapest", "priority" or "none" (the bot, buying by that rule), "casual" (the bot with a
    /// person's habits, buying the cheapest) or "scripted" (down, wiggling).
    std::string policy = "cheapest";
    /// Shows the summary's boost block (the reward needle and button) whatever the content says.
    bool boost = false;
    /// Saves and preferences; empty: a fresh temporary folder, removed afterwards.
    std::filesystem::path dataDir;
    /// false: play without the developer panel in the scene, as release builds do.
    bool debugPanel = true;
};

class SimSession {
public:
    /// The policy of that name, or null for an unknown one; `seed` seeds the casual player's habits.
    static std::unique_ptr<SimPolicy> MakePolicy(std::string_view name, std::uint64_t seed = 1);

    /// Plays the runs; `onRun` (may be empty) sees each record as its run ends. False with `error`
    /// when a run got stuck, the policy is unknown, the folder cannot be made or the content is bad;
    /// the records of the runs before stay.
    bool Play(const SimSettings& settings, const std::function<void(const RunRecord&)>& onRun, std::string& error);

    const std::vector<RunRecord>& Records() const { return _records; }
    /// Seconds the game ran in the last Play (every frame: screens and runs).
    double SimulatedSeconds() const { return _simulatedSeconds; }
    /// The last Play did not start: another game uses the data folder (said in Play's error).
    bool FolderBusy() const { return _folderBusy; }

private:
    bool PlayIn(const SimSettings& settings, const std::filesystem::path& dir,
                const std::function<void(const RunRecord&)>& onRun, std::string& error);

    std::vector<RunRecord> _records;
    double _simulatedSeconds = 0;
    bool _folderBusy = false;
};

}  // namespace rw::app
