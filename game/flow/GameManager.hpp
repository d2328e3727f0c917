// Drives the game flow inside the one game scene: loads the player's progress, hands itself to the
// root manager, shows the start screen through the tutorial hooks, starts a run, shows the summary,
// credits the payout and ends every run by reloading the scene. Saves the player progress, and the root
// manager's record with it, when destroyed.
//
// How a run ends, in order (scaled game time unless said otherwise; settings in brackets):
//  1. GrowRoot (player root). Its Growing task ends the growth when the tip touches the finish (a
//     physics step clears IsActive) or when the water is gone and no side root still grows, after at
//     least [RootConfig.MinWaitTimeForFillingUp] s dry. Growing then stops the root's Branching and
//     StepSounds tasks and runs EndSequence: at the finish a camera shake after
//     [TimeBeforeShake] s lasting [ShakeDuration] s; then FillingUp, the camera's walk back from the
//     tip to the start along the key points at [FillingUpSpeed] length/s (faster on a root too long to
//     walk in [MaxFillingUpTime] s) while "_WaterLength" (finish)
//     or "_FillLength" (dry) fills and the "growing" sound rises in pitch. Last, exactly one event:
//     LevelCompleted or RanOutOfWater.
//  2. RootManager. OnLevelCompleted sets all stars and the completion flag, then both go on as
//     OnRootRanOutOfWater: the depth display slides away, the tree is told to grow by the run's depth
//     progress, and the camera rises to [GameConfig.CameraHeightOnLoad] over 2 s.
//  3. Tree. Grow plays "tree_grows", grows the trunk and, after the first timer ([_fullGrowingTime] ×
//     ([MinFullnes] + (1 − [MinFullnes]) × progress) s), stops it and raises GrewUp. A tap on the
//     screen meanwhile (RootManager's [_treeTapBtn]) makes it grow [_hurryFactor] times as fast.
//  4. RootManager. OnTreeGrewUp unsubscribes and starts the second timer ([GameConfig.
//     TimeAfterTreeGrewUp] s); then OnGrowingStoped computes the GameOverData (depth, stars, money,
//     previous best), raises GrowingStoped, and keeps the new best depth (cleared after a finish).
//  5. GameManager (this). OnRootGrowingStoped reports the level end, shows the summary (GameOverUI::
//     ShowData), hands the payout to the RewardedBoost slider and, after a finish, raises the level;
//     once the summary is up it saves both records, the level reached and the payout with them.
//  6. RewardedBoost. Continue raises Rewarded with the base payout at once; the reward button (shown
//     only when the summary's content switches the boost block on) raises ShowingAd (this pauses the
//     game: time scale 0) and, after 0.2 s of real time, Rewarded with the payout times the multiplier
//     under the needle. Each summary pays once.
//  7. GameManager. OnRewarded resumes the game, credits and saves the payout and closes the summary; GameOverUI
//     folds away and raises Closed; OnGameOverUIClosed reloads the scene (RestartGame). The reload
//     destroys every component: OnDestroy here writes the player progress and the root manager's
//     record together, and every task and timer of the old scene ends with its object.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Settings.hpp"
#include "engine/ui/Label.hpp"
#include "game/economy/Wallet.hpp"
#include "game/flow/GameConfig.hpp"
#include "game/flow/GameOverData.hpp"
#include "game/flow/IGameData.hpp"
#include "game/saves/PlayerProgress.hpp"
#include "game/saves/ProgressBackup.hpp"

namespace rw {

class RootManager;
class RewardedBoost;
class UIManager;
class MoneyUI;
class GameOverUI;
class GameSettings;
class CoinFlightUI;

class GameManager : public engine::Component, public IGameData {
public:
    using PlayerProgress = rw::PlayerProgress;

    int DifficultyLevel() const override { return _level; }
    IFinances& Finances() override { return *_wallet; }
    const rw::GameConfig& GameConfig() const override { return *_gameConfig; }
    Wallet& GetWallet() { return *_wallet; }
    bool IsGameRunning() const { return _isGameRunning; }

    /// Starts a run from the start screen (wired to the start control).
    void StartGame();
    /// Reloads the game scene.
    void RestartGame();
    /// Wipes money, level, root progress and tutorial progress, then reloads.
    void ResetProgress();
    void ResetTutorials();
    /// Balance ← `amount` truncated toward zero (the counter animates to it).
    void SetMoney(float amount);
    /// Level ← max(level, 1); the level environment changes at the next reload.
    void SetLevel(int level);
    void SetObsticelsActive(bool active);
    /// The record the destruction-time save writes: money and level as they are now, and on the summary
    /// the run's base payout too (the level has gone up already; Continue would pay it).
    PlayerProgress CurrentProgress() const;
    /// Writes the record and the root manager's, as one change (also done when the component is destroyed;
    /// the window calls it before the app is closed or backgrounded).
    void SaveProgress() const;
    /// The player's progress as it is now (both records and the preferences a backup carries), as the
    /// bytes of a backup file.
    std::vector<std::uint8_t> BackUpProgress() const;
    /// What a restore accepts: this game's version and the limits of its content.
    BackupLimits RestoreLimits() const;

    struct RestoreResult {
        BackupRefusal refusal = BackupRefusal::None;  ///< None when the backup's progress was taken
        std::string detail;                           ///< why it was refused, for the log
        bool keptAside = false;                       ///< the replaced progress was written aside
        std::filesystem::path asidePath;              ///< where, when it was
        bool Ok() const { return refusal == BackupRefusal::None && keptAside; }
    };
    /// Takes the progress of a backup file. Everything is checked first (ProgressBackup::Read); a file
    /// refused there changes nothing. Then the progress it replaces is written aside in the data folder
    /// as a backup of its own (when that fails, nothing changes either), the backup's records are
    /// written as one change as at the end of a run, its preferences replace the stored ones, and the
    /// scene reloads so every screen shows the restored progress.
    RestoreResult RestoreProgress(std::span<const std::uint8_t> bytes);
    /// How the log line of a refused restore starts.
    static constexpr std::string_view RestoreRefusedLog = "Backup not restored";

    /// Escape or the back key. While the settings button is shown it opens or closes the settings
    /// menu; during a run it pauses the run (time scale 0) with the menu open, and closing the menu,
    /// by this key or its own button, resumes the run. Elsewhere (the summary) it does nothing.
    void OnBackPressed();
    /// The screen was taken away (the window minimised, hidden or unfocused; the page hidden, frozen or
    /// closed). A run pauses as with the back key, the settings open, until the player closes them.
    void OnScreenLost();

    static void DescribeSettings(engine::Schema<GameManager>& s);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    void SetDifficultyLevel(int value);
    void ApplyData(const PlayerProgress& progress);
    void CheckGameVersion();
    void ResetGame();
    void ShowStartUI();
    void ShowStartButton();
    void PauseGame();
    void ResumeGame();
    void OnRootGrowingStoped(const GameOverData& data);
    void OnShowingAd();
    void OnRewarded(int reward);
    void OnGameOverUIClosed();
    void OnSettingsMenuChanged(bool active);
    void PauseRunWithMenu();
    void OnUpgraded();
    /// Writes the level being played into its labels, in the language in use.
    void ShowLevelNumber();

    std::string _gameVersion;
    int _targetFrameRate = 0;
    engine::Ref<RootManager> _rootManager;
    std::shared_ptr<const rw::GameConfig> _gameConfig;
    engine::Ref<RewardedBoost> _rewardedBoost;
    engine::Ref<UIManager> _uiManager;
    engine::Ref<MoneyUI> _moneyUI;
    engine::Ref<engine::GameObject> _gameStartUI;
    engine::Ref<GameOverUI> _gameOverUI;
    engine::Ref<engine::GameObject> _obsticles;
    engine::Ref<GameSettings> _gameSettings;  ///< the settings menu the back key opens; may be left empty
    engine::Ref<CoinFlightUI> _coinFlight;    ///< the payout's coins flying to the counter; optional
    std::vector<engine::Ref<engine::ui::Label>> _levelTextUIs;  ///< show the level (start screen, run); optional

    std::unique_ptr<Wallet> _wallet;
    engine::Subscription _moneyShown;  // the money display follows the current wallet
    int _level = 1;
    int _levelShown = 1;  // the level of this scene's run, as its labels show it
    bool _isGameRunning = true;
    bool _started = false;
    bool _settingsShown = false;  // the settings button is on screen (the start screen)
    bool _runOn = false;          // from the start button to the end of the run
    bool _pausedForMenu = false;  // the back key paused the run
    int _unpaidReward = 0;        // the summary's base payout until Continue credits it
};

}  // namespace rw
