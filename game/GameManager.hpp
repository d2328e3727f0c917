// Drives the game flow inside the one game scene: loads the player's progress, hands itself to the
// root manager, shows the start screen through the tutorial hooks, starts a run, shows the summary,
// credits the payout and ends every run by reloading the scene. Saves the player progress, and the root
// manager's record with it, when destroyed.
#pragma once

#include <memory>
#include <string>

#include "engine/Component.hpp"
#include "engine/GameObject.hpp"
#include "engine/Settings.hpp"
#include "game/GameConfig.hpp"
#include "game/GameOverData.hpp"
#include "game/IGameData.hpp"
#include "game/PlayerProgress.hpp"
#include "game/Wallet.hpp"

namespace rw {

class RootManager;
class RewardedBoost;
class UIManager;
class MoneyUI;
class GameOverUI;
class GameSettings;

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
    /// The record the destruction-time save writes (money and level as they are now).
    PlayerProgress CurrentProgress() const;
    /// Writes the record and the root manager's, as one change (also done when the component is destroyed;
    /// the window calls it before the app is closed or backgrounded).
    void SaveProgress() const;
    /// Escape or the back key. While the settings button is shown it opens or closes the settings
    /// menu; during a run it pauses the run (time scale 0) with the menu open, and closing the menu,
    /// by this key or its own button, resumes the run. Elsewhere (the summary) it does nothing.
    void OnBackPressed();

    static void DescribeSettings(engine::Schema<GameManager>& s);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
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

    std::unique_ptr<Wallet> _wallet;
    int _level = 1;
    bool _isGameRunning = true;
    bool _started = false;
    bool _settingsShown = false;  // the settings button is on screen (the start screen)
    bool _runOn = false;          // from the start button to the end of the run
    bool _pausedForMenu = false;  // the back key paused the run
};

}  // namespace rw
