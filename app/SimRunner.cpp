/*
 * Drives one run after another through the game's own screens by pressing buttons and holding the
 * joystick, advancing the game frame by frame. PlayRun is the backbone: it waits for the start
 * screen, lets the policy buy, presses start, steers until the game reports the end, then leaves
 * the summary and waits for the reload. Each wait has a limit in game time, so a stuck game
 * becomes an error text instead of an endless loop. The reload must finish before PlayRun is
 * called again, since the next run begins on the new start screen.
 */
#include "app/SimRunner.hpp"

#include "app/EndReasonWatch.hpp"

#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Time.hpp"
#include "engine/input/Joystick.hpp"
#include "engine/ui/PointerRouter.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/flow/GameManager.hpp"
#include "game/root/GrowRoot.hpp"
#include "game/root/RootManager.hpp"

namespace rw::app {
namespace {
// Object names of the controls a player presses, as the content's layouts name them.
constexpr const char* kStartButton = "StartButton";
constexpr const char* kContinueButton = "ContinueButton";
constexpr const char* kRewardButton = "RewardButton";
constexpr const char* kUpgradeTutorialDarkening = "UpgradeDarken";
constexpr const char* kTutorialBuyButtons[] = {"BuySpeed", "BuyWater"};
constexpr float kScreenWait = 20.0f;  // s of game time for any screen to settle
constexpr float kLongestRun = 600.0f;
}  // namespace

SimRunner::SimRunner(HeadlessGame& game, SimPolicy& policy) : _game(game), _policy(policy) {}

// Searches objects that have a RectTransform, so it finds UI only. Inactive ones are passed over,
// and of several active objects with the same name the first in the scene's list wins.
engine::GameObject* SimRunner::FindActive(const std::string& name) const {
    std::vector<engine::ui::RectTransform*> rects;
    _game.Scene().FindObjectsOfType(rects);
    for (auto* r : rects)
        if (r->object().Name() == name && r->object().ActiveInHierarchy()) return &r->object();
    return nullptr;
}

bool SimRunner::IsPressable(const std::string& name) const {
    engine::GameObject* o = FindActive(name);
    if (!o) return false;
    const engine::Vec2 centre = o->GetComponent<engine::ui::RectTransform>()->ScreenRect().Center();
    // Only what a finger could press: the object itself (or a child of it) must be on top there.
    const auto hit = engine::ui::PointerRouter::Raycast(centre);
    return hit.object && hit.object->transform().IsChildOf(o->transform());
}

// The frame between down and up lets the game see the press before the release, and the second
// frame lets it react. True means the pointer was pressed there, not that the button had an
// effect.
bool SimRunner::Click(const std::string& name) {
    if (!IsPressable(name)) return false;
    const engine::Vec2 centre = FindActive(name)->GetComponent<engine::ui::RectTransform>()->ScreenRect().Center();
    engine::ui::PointerRouter::PointerDown(centre);
    _game.Frame();
    engine::ui::PointerRouter::PointerUp(centre);
    _game.Frame();
    return true;
}

bool SimRunner::WaitFor(const std::function<bool()>& done, float maxSeconds, const char* what, std::string& error) {
    if (_game.RunUntil(done, maxSeconds)) return true;
    error = std::string("stuck waiting for ") + what;
    return false;
}

bool SimRunner::PlayRun(RunRecord& record, std::string& error) {
    record = {};
    record.run = ++_runs;
    // CurrentRun dereferences this pointer, so it may be called only while PlayRun is active. The
    // record belongs to the caller; forget clears the pointer on every return path.
    _current = &record;
    struct ForgetRun {
        const RunRecord*& current;
        ~ForgetRun() { current = nullptr; }
    } forget{_current};
    // The start screen is ready once the start button is shown, or an upgrade tutorial waits for its
    // buy button to be pressed, and the camera has come in.
    if (!WaitFor([&] { return FindActive(kStartButton) || FindActive(kUpgradeTutorialDarkening); }, kScreenWait,
                 "the start screen", error))
        return false;
    _game.RunFor(1.0f);
    for (auto* block : _game.Roots()->Blocks()) record.upgradeLevelsBefore.push_back(block->CurrentLevel());
    // An upgrade tutorial locks the menu on its page: the only thing to do is press its buy button.
    for (int guard = 0; guard < 4 && !FindActive(kStartButton) && FindActive(kUpgradeTutorialDarkening); ++guard) {
        // One button is pressed per round, the first that can be, with time for the menu to react.
        // After four rounds the wait for the start button below decides whether the game is stuck.
        for (const char* buy : kTutorialBuyButtons)
            if (Click(buy)) break;
        _game.RunFor(0.6f);
    }
    _policy.OnStartScreen(*this);
    if (!WaitFor([&] { return FindActive(kStartButton) != nullptr; }, kScreenWait, "the start button after upgrades",
                 error))
        return false;

    RootManager* roots = _game.Roots();
    GameManager* game = _game.Game();
    // Read before the start press, so that nothing the run changes can alter the level recorded as
    // played.
    record.level = game->DifficultyLevel();
    bool ended = false;
    // Subscribed before the start press because Click itself runs two frames, and an end within
    // them would otherwise be missed.
    const engine::Subscription stopped = roots->GrowingStoped.Add([&](const GameOverData& data) {
        record.result = data;
        ended = true;
    });
    const double started = engine::Time::GameTime();
    if (!Click(kStartButton)) {
        error = "the start button could not be pressed";
        return false;
    }
    engine::Joystick* joystick = _game.Scene().FindObjectOfType<engine::Joystick>(true);
    const GrowRoot* root = _game.Scene().FindObjectOfType<GrowRoot>(true);
    EndReasonWatch endWatch;
    const double deadline = engine::Time::GameTime() + kLongestRun;
    while (!ended) {
        if (engine::Time::GameTime() > deadline) {
            error = "the run never ended";
            return false;
        }
        float h = 0, v = 0;
        _policy.Steer(*this, h, v);
        if (joystick) joystick->SetAxes(h, v);
        _game.Frame();
        // The frame in which the run ends is not sampled, so the reason rests on the root's state
        // while it was still growing.
        if (root && !ended) endWatch.Sample(*root, engine::Time::GameTime());
    }
    record.gameSeconds = static_cast<float>(engine::Time::GameTime() - started);
    record.end = endWatch.Reason(record.result.levelCompleted);
    record.clockAtEnd = engine::Time::RealTime();
    if (joystick) joystick->SetAxes(0, 0);

    // Counted before a summary button is pressed; the wait below then needs only a higher number
    // to know that the reload has happened.
    const int reloads = _game.Engine().ReloadCount();
    // The summary's buttons are pressable once its show sequence is over.
    _game.RunFor(2.5f);
    if (!WaitFor([&] { return FindActive(kContinueButton) != nullptr; }, kScreenWait, kContinueButton, error))
        return false;
    const char* button = _policy.TakeReward(*this) ? kRewardButton : kContinueButton;
    // TakeReward may have run frames, so the chosen button is looked for again before it is
    // pressed.
    if (!WaitFor([&] { return FindActive(button) != nullptr; }, kScreenWait, button, error)) return false;
    if (!Click(button)) {
        error = std::string("the summary's ") + button + " could not be pressed";
        return false;
    }
    if (!WaitFor([&] { return _game.Engine().ReloadCount() > reloads; }, kScreenWait, "the reload", error))
        return false;
    _game.Frame();
    // Fetched anew after the reload instead of reusing game, which was obtained before it.
    GameManager* next = _game.Game();
    record.balance = next->GetWallet().Balance();
    for (auto* block : _game.Roots()->Blocks()) record.upgradeLevels.push_back(block->CurrentLevel());
    return true;
}

// Prices are compared afresh on every round, as a purchase changes the level, the price and what
// is affordable. The order of kPages must match the order of Blocks, since one index serves both.
// The loop ends when nothing is affordable, a buy button cannot be pressed or 20 rounds are over.
void ScriptedPolicy::OnStartScreen(SimRunner& runner) {
    // Buy while something is affordable, cheapest first; the pages' buy buttons are named by parameter.
    static const char* const kPages[] = {"Speed", "Water", "Number", "Length", "Bonus"};
    for (int guard = 0; guard < 20; ++guard) {
        RootManager* roots = runner.Game().Roots();
        int cheapest = -1;
        int cheapestPrice = 0;
        for (int i = 0; i < RootManager::PARAMETERS_COUNT; ++i) {
            ParameterBlock* block = roots->Blocks()[static_cast<std::size_t>(i)];
            if (!block->IsUpgradeAvailable()) continue;
            const int price = block->Config->GetLevel(block->CurrentLevel() + 1).Cost;
            // On equal prices the earlier parameter stays: costs of 30, 20 and 20 pick index 1.
            if (cheapest < 0 || price < cheapestPrice) {
                cheapest = i;
                cheapestPrice = price;
            }
        }
        if (cheapest < 0) return;
        // Open the page's tab, then press its buy button.
        runner.Click(std::string("Tab") + kPages[cheapest]);
        if (!runner.Click("Buy" + std::string(kPages[cheapest]))) return;
        runner.Game().RunFor(0.6f);
    }
}

void ScriptedPolicy::Steer(SimRunner&, float& horizontal, float& vertical) {
    const float t = static_cast<float>(engine::Time::GameTime());
    // Swings between -0.6 and 0.6 with a period of 2π / 0.7, about 9 s of game time.
    horizontal = 0.6f * std::sin(t * 0.7f);
    vertical = -1.0f;
}

}  // namespace rw::app
