// Plays whole runs of the real game scene headless: start screen, run, summary, continue, reload.
// A policy decides what the "player" does; it acts only through what a player has: buttons pressed
// through the pointer (by object name, at the centre of their screen rectangle) and the joystick.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/HeadlessGame.hpp"
#include "game/flow/GameOverData.hpp"

namespace engine {
class GameObject;
}

namespace rw::app {

/// Why a run ended: at the finish, or with the water gone while the tip grew freely, stood against
/// a rock or was poisoned.
enum class EndReason { Finished, OutOfWater, StalledOnRock, Poisoned };
inline constexpr int kEndReasons = 4;
/// "finish", "water", "rock", "poison".
const char* EndReasonName(EndReason reason);

struct RunRecord {
    int run = 0;
    int level = 0;  // the level that was played
    GameOverData result;
    int balance = 0;                       // after the payout
    std::vector<int> upgradeLevels;        // played with (after the start screen's purchases)
    std::vector<int> upgradeLevelsBefore;  // at the start screen, before any purchase
    float gameSeconds = 0;                 // from the start press to the end of the run
    EndReason end = EndReason::OutOfWater;
    double clockAtEnd = 0;  // s of the whole session (screens included) when the run ended
};

class SimPolicy;

class SimRunner {
public:
    SimRunner(HeadlessGame& game, SimPolicy& policy);

    /// Plays one whole run and returns its record; false when the game got stuck (`error` says where).
    bool PlayRun(RunRecord& record, std::string& error);
    HeadlessGame& Game() { return _game; }

    /// An active object of the running scene by name, or null.
    engine::GameObject* FindActive(const std::string& name) const;
    /// Whether a finger could press the named UI object now: it is active and on top at its centre.
    bool IsPressable(const std::string& name) const;
    /// Presses and releases the pointer on the named UI object; false when it is not on screen.
    bool Click(const std::string& name);
    /// The record of the run being played (its result is set once the run has ended).
    const RunRecord& CurrentRun() const { return *_current; }

private:
    bool WaitFor(const std::function<bool()>& done, float maxSeconds, const char* what, std::string& error);

    HeadlessGame& _game;
    SimPolicy& _policy;
    int _runs = 0;
    const RunRecord* _current = nullptr;
};

/// What the simulated player does.
class SimPolicy {
public:
    virtual ~SimPolicy() = default;
    /// On the start screen, before pressing start: buy upgrades (through SimRunner::Click).
    virtual void OnStartScreen(SimRunner& runner) = 0;
    /// Every frame of a run: the joystick axes to hold (each in −1..1).
    virtual void Steer(SimRunner& runner, float& horizontal, float& vertical) = 0;
    /// On the summary, once its buttons are shown: true to press the reward button now instead of
    /// continue. May run frames first (to wait for a better amount).
    virtual bool TakeReward(SimRunner& runner) = 0;
};

/// The simple scripted player: steers down with a slow wiggle, buys the cheapest affordable upgrade,
/// always continues.
class ScriptedPolicy : public SimPolicy {
public:
    void OnStartScreen(SimRunner& runner) override;
    void Steer(SimRunner& runner, float& horizontal, float& vertical) override;
    bool TakeReward(SimRunner&) override { return false; }
};

}  // namespace rw::app
