/*
 * Carries the player's record through one life of the scene: it is loaded at start, changed by
 * purchases and payouts, stored, and read again after the reload that ends a run. Control arrives
 * mostly through events from the root manager, the reward slider, the summary and the settings
 * menu. The level, the wallet and the unpaid reward together make up the record, and _started
 * blocks writing it before it has been loaded. Backup and restore work on the same state, and a
 * successful restore ends in a reload too.
 */
#include "game/flow/GameManager.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

#include "engine/content/Localization.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Time.hpp"
#include "engine/diagnostics/Log.hpp"
#include "engine/loop/Engine.hpp"
#include "engine/storage/AtomicFile.hpp"
#include "engine/storage/DataFolder.hpp"
#include "engine/storage/Preferences.hpp"
#include "engine/storage/StorageSync.hpp"
#include "game/analytics/AnalyticsManager.hpp"
#include "game/economy/ParameterBlock.hpp"
#include "game/flow/ObjectTags.hpp"
#include "game/flow/VibrationManager.hpp"
#include "game/root/RootManager.hpp"
#include "game/saves/SaveSystem.hpp"
#include "game/screens/CoinFlightUI.hpp"
#include "game/screens/GameOverUI.hpp"
#include "game/screens/GameSettings.hpp"
#include "game/screens/MoneyUI.hpp"
#include "game/screens/RewardedBoost.hpp"
#include "game/screens/UIManager.hpp"
#include "game/tutorials/TutorialManager.hpp"
#include "utils/AudioManager.hpp"
#include "utils/DebugWatcher.hpp"

namespace rw {
namespace {
constexpr const char* kGameVersionKey = "game_version";
}

// The entries registered with Optional are the ones the methods test for null or emptiness before
// use. Moving another entry there means adding such tests, since the rest are dereferenced
// directly.
void GameManager::DescribeSettings(engine::Schema<GameManager>& s) {
    s.Field("_gameVersion", &GameManager::_gameVersion);
    s.Field("_targetFrameRate", &GameManager::_targetFrameRate);
    s.Field("_rootManager", &GameManager::_rootManager);
    s.Field("_gameConfig", &GameManager::_gameConfig);
    s.Field("_rewardedBoost", &GameManager::_rewardedBoost);
    s.Field("_uiManager", &GameManager::_uiManager);
    s.Field("_moneyUI", &GameManager::_moneyUI);
    s.Field("_gameStartUI", &GameManager::_gameStartUI);
    s.Field("_gameOverUI", &GameManager::_gameOverUI);
    s.Optional("_obsticles", &GameManager::_obsticles);
    s.Optional("_gameSettings", &GameManager::_gameSettings);
    s.Optional("_levelTextUIs", &GameManager::_levelTextUIs);
    s.Optional("_coinFlight", &GameManager::_coinFlight);
}

void GameManager::OnCreate() {
    _isGameRunning = true;
    engine::Time::SetTargetFrameRate(_targetFrameRate);
    // Gives Finances() and GetWallet() an object to return before OnStart, where ApplyData
    // replaces it. A reference taken before that replacement would dangle.
    _wallet = std::make_unique<Wallet>();
}

void GameManager::OnEnable() {
    KeepWhileEnabled(_gameOverUI->Closed.Add<&GameManager::OnGameOverUIClosed>(this));
    KeepWhileEnabled(_rewardedBoost->ShowingAd.Add<&GameManager::OnShowingAd>(this));
    KeepWhileEnabled(_rewardedBoost->Rewarded.Add<&GameManager::OnRewarded>(this));
    KeepWhileEnabled(_rootManager->GrowingStoped.Add<&GameManager::OnRootGrowingStoped>(this));
    if (_gameSettings)
        KeepWhileEnabled(_gameSettings->MenuActiveChanged.Add<&GameManager::OnSettingsMenuChanged>(this));
    KeepWhileEnabled(engine::Localization::Changed().Add<&GameManager::ShowLevelNumber>(this));
}

void GameManager::OnStart() {
    PlayerProgress progress;
    SaveSystem::LoadDataOrDefault<PlayerProgress>(progress, PlayerProgress{});
    ApplyData(progress);
    // The root manager receives this object as its game data, so the loaded level and the final
    // wallet must be in place first.
    _rootManager->Init(*this);
    for (ParameterBlock* block : _rootManager->Blocks())
        KeepUntilDestroyed(block->Upgraded.Add<&GameManager::OnUpgraded>(this));
    _moneyUI->SetMoney(_wallet->Balance());
    // From here on SaveProgress may write and the level labels may be filled. The flag must
    // precede the version check, whose reset relies on a later save.
    _started = true;
    CheckGameVersion();
    // The run's level stays on screen until the reload, also after a finish has raised it.
    _levelShown = _level;
    ShowLevelNumber();
    ShowStartUI();
}

void GameManager::SetDifficultyLevel(int value) {
    _level = std::max(value, 1);
    DebugWatcher::SetInt("Level", _level);
}

void GameManager::ShowLevelNumber() {
    // A language change can arrive between OnEnable and OnStart, when the level to show is not yet
    // known.
    if (!_started) return;
    const std::string text = engine::Localization::Format("level.number", std::to_string(_levelShown));
    for (const auto& label : _levelTextUIs)
        if (label) label->SetText(text);
}

void GameManager::ApplyData(const PlayerProgress& progress) {
    SetDifficultyLevel(progress.Level);
    _wallet = std::make_unique<Wallet>();
    _wallet->SetBalance(progress.Money);
    // Subscribed after the balance is set, so loading does not set off the counter's animation;
    // OnStart shows the first amount directly.
    _moneyShown = _wallet->BalanceChanged.Add<&MoneyUI::SetMoneyWithAnimation>(_moneyUI.Get());
}

void GameManager::CheckGameVersion() {
    if (engine::Preferences::HasKey(kGameVersionKey)) {
        if (engine::Preferences::GetString(kGameVersionKey, "") != _gameVersion) ResetGame();
        return;
    }
    // No stamp but saves: the preferences were lost (a crash before they reached storage, a damaged file),
    // not a new version. The saves are the player's progress; only stamp them.
    if (SaveSystem::HasSavedProgress()) {
        engine::Preferences::SetString(kGameVersionKey, _gameVersion);
        return;
    }
    // With neither a stamp nor saves, a first launch takes the same path as a version change:
    // stamp, reset, reload.
    ResetGame();
}

void GameManager::ResetGame() {
    // The stamp comes before the reload request. Otherwise the reloaded scene would see the same
    // mismatch and reset again, without end.
    engine::Preferences::SetString(kGameVersionKey, _gameVersion);
    ResetProgress();
}

void GameManager::ResetProgress() {
    SetDifficultyLevel(1);
    TutorialManager::ResetProgress();
    _rootManager->ResetProgress();
    _wallet->SetBalance(PlayerProgress{}.Money);
    // Requested last, because the reload destroys this component and OnDestroy stores whatever
    // level, money and root progress it then holds.
    RestartGame();
}

void GameManager::ResetTutorials() { TutorialManager::ResetProgress(); }

void GameManager::RestartGame() {
    if (auto* e = engine::Engine::Current()) e->RequestReload();
}

void GameManager::SetMoney(float amount) {
    const float t = std::trunc(amount);
    int value = 0;
    // As a float the int maximum rounds up to 2147483648, so the comparison must include equality:
    // casting that value to int is undefined. NaN fails every comparison and leaves the value at
    // 0.
    if (t >= static_cast<float>(std::numeric_limits<int>::max()))
        value = std::numeric_limits<int>::max();
    else if (t <= static_cast<float>(std::numeric_limits<int>::min()))
        value = std::numeric_limits<int>::min();
    else if (!std::isnan(t))
        value = static_cast<int>(t);
    _wallet->SetBalance(value);
}

void GameManager::SetLevel(int level) { SetDifficultyLevel(level); }

void GameManager::SetObsticelsActive(bool active) {
    if (!_obsticles) _obsticles = scene().FindWithTag(ObjectTags::Obstacles);
    if (_obsticles) _obsticles->SetActive(active);
}

void GameManager::ShowStartUI() {
    _gameStartUI->SetActive(true);
    _uiManager->ShowCameraEnter(static_cast<float>(GameConfig().CameraHeightOnLoad));
    _uiManager->ShowSettings();
    _settingsShown = true;
    // While a speed upgrade is available, the start button is handed to the tutorial as its
    // follow-up action instead of being shown directly.
    if (_rootManager->SpeedParameter().IsUpgradeAvailable())
        TutorialManager::BeginIfEndedAndDoDefult(TutorialIndex::UPGRADE_SPEED, [this] { ShowStartButton(); });
    else
        ShowStartButton();
    engine::Ref<UIManager> ui = _uiManager;
    TutorialManager::BeginOrDoDefault(TutorialIndex::START, [ui] {
        if (ui) ui->ShowUpgradeMenu();
    });
}

void GameManager::ShowStartButton() {
    const ParameterInfo& water = _rootManager->WaterParameter();
    engine::Ref<UIManager> ui = _uiManager;
    if (water.CurrentLevel() == 1 && water.IsUpgradeAvailable()) {
        TutorialManager::BeginIfEndedAndDoDefult(TutorialIndex::UPGRADE_WATER, [ui] {
            if (ui) ui->ShowStartButton();
        });
        return;
    }
    // From level 2 on the water lesson is pointless and is skipped. At level 1 with no upgrade
    // available it is neither begun nor skipped, so a later start screen can still offer it.
    if (water.CurrentLevel() >= 2) TutorialManager::Skip(TutorialIndex::UPGRADE_WATER);
    _uiManager->ShowStartButton();
}

void GameManager::StartGame() {
    if (_runOn) return;  // the start button fades out after the first press; a second one starts nothing
    AudioManager::Play("tap");
    VibrationManager::Haptic(engine::HapticType::Selection);
    AnalyticsManager::OnLevelStart(_level);
    _uiManager->HideStartButton();
    _uiManager->HideUpgradeMenu();
    _moneyUI->Hide();
    _uiManager->HideSettings();
    _settingsShown = false;
    // Set before the tutorial hook, whose action starts the growth, so that the back key and a
    // lost screen can already pause the run.
    _runOn = true;
    engine::Ref<RootManager> root = _rootManager;
    TutorialManager::BeginOrDoDefault(TutorialIndex::MOVING, [root] {
        if (root) root->StartGrowing();
    });
}

void GameManager::OnRootGrowingStoped(const GameOverData& data) {
    _runOn = false;
    // Reported before the level goes up, so finishing level 3 is logged as 3 and not 4.
    AnalyticsManager::OnLevelEnd(_level, data.levelCompleted);
    _gameOverUI->object().SetActive(true);
    engine::Ref<MoneyUI> money = _moneyUI;
    // Once the summary is up, the run's coins and the level it reached are stored, before the player can
    // press anything: a close at any moment from here on keeps them (the run's records are final by then).
    engine::Ref<GameManager> self = this;
    _gameOverUI->ShowData(data, [money, self] {
        if (money) money->Show();
        if (self) self->SaveProgress();
    });
    _rewardedBoost->SetBaseReward(data.TotalMoney());
    // The save in the action given to ShowData needs this amount and the raised level, so that
    // action must run after this method has set both. With 100 coins and a payout of 40 it stores
    // 140, while the wallet still holds 100.
    _unpaidReward = data.TotalMoney();
    if (data.levelCompleted) SetDifficultyLevel(_level + 1);
}

void GameManager::PauseGame() {
    // The ad pause has its own flag, apart from _pausedForMenu, so closing the settings menu does
    // not end it.
    _isGameRunning = false;
    engine::Time::SetTimeScale(0);
}

void GameManager::ResumeGame() {
    _isGameRunning = true;
    engine::Time::SetTimeScale(1);
}

void GameManager::OnShowingAd() {
    _rewardedBoost->SetPlaying(false);
    PauseGame();
}

void GameManager::OnRewarded(int reward) {
    if (!_isGameRunning) ResumeGame();
    _wallet->Earn(reward);
    // Cleared between the credit and the save, because CurrentProgress adds it to the balance.
    // Left at 40 after 100 coins became 140, it would put 180 into storage.
    _unpaidReward = 0;
    // The coins reach storage now, not when the summary has folded away: the app may be closed meanwhile.
    SaveProgress();
    engine::StorageSync::ProgressMade();
    if (_coinFlight && reward > 0) _coinFlight->Fly();
    // Closing leads to the reload through OnGameOverUIClosed, so the credit and the save have to
    // come first.
    _gameOverUI->Close();
}

// A purchase goes to storage with the upgrade it bought, before anything that follows it (a tutorial ends).
void GameManager::OnUpgraded() { SaveProgress(); }

void GameManager::OnGameOverUIClosed() { RestartGame(); }

void GameManager::OnBackPressed() {
    if (!_gameSettings) return;
    const bool open = _gameSettings->IsMenuActive();
    if (_runOn && !open) {
        PauseRunWithMenu();
        return;
    }
    // With a run on, this line is reached only when the menu is open, so it closes it; on the
    // start screen it toggles.
    if (_runOn || _settingsShown) _gameSettings->SetMenuActive(!open);
}

void GameManager::OnScreenLost() {
    if (_runOn && _gameSettings && !_gameSettings->IsMenuActive()) PauseRunWithMenu();
}

void GameManager::PauseRunWithMenu() {
    _pausedForMenu = true;
    engine::Time::SetTimeScale(0);
    _gameSettings->SetMenuActive(true);
}

void GameManager::OnSettingsMenuChanged(bool active) {
    // Only the closing of a menu that paused a run restores the time scale. Opening it, or closing
    // it on the start screen, changes nothing.
    if (active || !_pausedForMenu) return;
    _pausedForMenu = false;
    engine::Time::SetTimeScale(1);
}

GameManager::PlayerProgress GameManager::CurrentProgress() const {
    PlayerProgress p;
    // Added in 64 bits, since a balance near the int maximum plus the payout would overflow an
    // int; the next line caps the sum.
    const long long money = (_wallet ? _wallet->Balance() : 0) + static_cast<long long>(_unpaidReward);
    p.Money = static_cast<int>(std::min<long long>(money, std::numeric_limits<int>::max()));
    p.Level = _level;
    return p;
}

void GameManager::SaveProgress() const {
    // Before the load, the level is 1 and the wallet is empty, and writing them would replace the
    // player's stored record.
    if (!_started) return;
    // Both records go to storage as one change, so a crash never pairs money with upgrades of another moment.
    if (_rootManager && _rootManager->IsInitialised()) {
        SaveSystem::SaveData(CurrentProgress(), _rootManager->CurrentProgress());
    } else {
        SaveSystem::SaveData<PlayerProgress>(CurrentProgress());
    }
}

std::vector<std::uint8_t> GameManager::BackUpProgress() const {
    BackupContents contents;
    contents.gameVersion = _gameVersion;
    contents.player = CurrentProgress();
    if (_rootManager && _rootManager->IsInitialised()) contents.root = _rootManager->CurrentProgress();
    for (std::string_view key : ProgressBackup::PreferenceKeys()) {
        // A key that was never set is left out, and a restore then leaves it unset as well.
        if (!engine::Preferences::HasKey(key)) continue;
        // The language is the one preference read as text and the others are read as integers.
        // Another text key in the list would need its own case here.
        if (key == GameSettings::LANGUAGE)
            contents.preferences.push_back({std::string(key), engine::Preferences::GetString(key)});
        else
            contents.preferences.push_back({std::string(key), engine::Preferences::GetInt(key)});
    }
    return ProgressBackup::Write(contents);
}

BackupLimits GameManager::RestoreLimits() const {
    BackupLimits limits;
    limits.gameVersion = _gameVersion;
    limits.maxStars = GameConfig().MaxStars;
    const auto& blocks = _rootManager->Blocks();
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const UpgradeParameter* config = blocks[i]->Config.get();
        // A limited parameter gets at least 1, which leaves 0 free to mean that there is no
        // highest level. The index ties each limit to its block, so the order of Blocks() matters.
        limits.maxParameterLevels[i] = config && config->IsLimited ? std::max(config->MaxLevel, 1) : 0;
    }
    limits.lastTutorialIndex = TutorialIndex::UPGRADE_WATER;
    for (const auto& language : engine::Localization::Languages()) limits.languages.push_back(language.code);
    return limits;
}

GameManager::RestoreResult GameManager::RestoreProgress(std::span<const std::uint8_t> bytes) {
    RestoreResult result;
    // The file is read and checked against the limits before any state is touched, so a refusal
    // can simply return.
    BackupReadResult read = ProgressBackup::Read(bytes, RestoreLimits());
    if (!read.Ok()) {
        result.refusal = read.refusal;
        result.detail = read.detail;
        engine::Log::Error(std::string(RestoreRefusedLog) + " (" + read.detail + "); the progress is unchanged");
        return result;
    }
    // The progress about to be replaced stays restorable: a backup of it in the data folder.
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    result.asidePath =
        engine::DataFolder::Path() /
        ("replaced-" + ProgressBackup::FileName(std::chrono::duration_cast<std::chrono::seconds>(now).count()));
    const engine::AtomicFile::WriteResult aside = engine::AtomicFile::Write(result.asidePath, BackUpProgress());
    if (!aside.ok) {
        // The refusal stays None here because the backup itself was accepted; Ok() still returns
        // false, since keptAside was never set.
        result.detail = aside.error;
        engine::Log::Error(std::string(RestoreRefusedLog) + ": the progress it would replace cannot be kept aside (" +
                           aside.error + "); the progress is unchanged");
        return result;
    }
    result.keptAside = true;

    const BackupContents& restored = read.contents;
    SetDifficultyLevel(restored.player.Level);
    _wallet->SetBalance(restored.player.Money);
    _rootManager->RestoreProgress(restored.root);
    // Deleting the whole set first keeps a preference missing from the backup from surviving out
    // of the replaced progress.
    for (std::string_view key : ProgressBackup::PreferenceKeys()) engine::Preferences::DeleteKey(key);
    for (const BackupPreference& p : restored.preferences) {
        if (const auto* number = std::get_if<int>(&p.value))
            engine::Preferences::SetInt(p.key, *number);
        else
            engine::Preferences::SetString(p.key, std::get<std::string>(p.value));
    }
    // The records and the preferences go to storage as one change: a crash never pairs the restored
    // progress with the settings and tutorials of the progress it replaced.
    if (_rootManager && _rootManager->IsInitialised()) {
        SaveSystem::SaveDataAndPreferences(CurrentProgress(), _rootManager->CurrentProgress());
    } else {
        SaveProgress();
        engine::Preferences::Save();
    }
    engine::Log::Info("Progress restored from a backup (level " + std::to_string(restored.player.Level) + ", " +
                      std::to_string(restored.player.Money) + " coins); the replaced progress is kept as " +
                      result.asidePath.string());
    engine::Time::SetTimeScale(1);  // a run paused behind the menu ends with the reload
    RestartGame();
    return result;
}

void GameManager::OnDestroy() { SaveProgress(); }

}  // namespace rw
