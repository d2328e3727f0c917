#include "game/screens/ProgressBackupUI.hpp"

#include <chrono>

#include "engine/content/Localization.hpp"
#include "engine/core/Scene.hpp"
#include "engine/diagnostics/Log.hpp"
#include "game/flow/GameManager.hpp"

namespace rw {
namespace {
constexpr std::string_view kBackupPrefix = "rootward-backup-";
}

void ProgressBackupUI::DescribeSettings(engine::Schema<ProgressBackupUI>& s) {
    s.Field("_backupBtn", &ProgressBackupUI::_backupBtn);
    s.Field("_restoreBtn", &ProgressBackupUI::_restoreBtn);
    s.Field("_lineTextUI", &ProgressBackupUI::_lineTextUI);
}

const char* ProgressBackupUI::RefusalKey(BackupRefusal refusal) {
    switch (refusal) {
        case BackupRefusal::NotABackup: return "backup.notABackup";
        case BackupRefusal::Newer: return "backup.newer";
        case BackupRefusal::OtherVersion: return "backup.otherVersion";
        case BackupRefusal::Damaged:
        case BackupRefusal::OutOfRange: return "backup.damaged";
        case BackupRefusal::None: break;
    }
    return "backup.notSaved";  // accepted, but the progress it replaces could not be kept aside
}

void ProgressBackupUI::OnCreate() {
    KeepUntilDestroyed(_backupBtn->OnClick.Add<&ProgressBackupUI::OnBackupClick>(this));
    KeepUntilDestroyed(_restoreBtn->OnClick.Add<&ProgressBackupUI::OnRestoreClick>(this));
    KeepUntilDestroyed(engine::Localization::Changed().Add<&ProgressBackupUI::ShowLineText>(this));
    _lineTextUI->SetText("");
    if (!_lineAfterReload.empty()) ShowLine(std::exchange(_lineAfterReload, {}));
}

void ProgressBackupUI::OnBackupClick() { BackUp(); }

std::string ProgressBackupUI::BackUp() {
    auto* game = scene().FindObjectOfType<GameManager>(true);
    if (!game) return {};
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const std::string name = ProgressBackup::FileName(std::chrono::duration_cast<std::chrono::seconds>(now).count());
    const engine::FileExchange::Offered offered = engine::FileExchange::Offer(name, game->BackUpProgress());
    if (!offered.ok) {
        engine::Log::Error("Progress not backed up: " + offered.error);
        ShowLine("backup.failed");
        return _lineTextUI->Text();
    }
    engine::Log::Info("Progress backed up to " + offered.where);
    ShowLine("backup.saved", offered.where);
    return _lineTextUI->Text();
}

void ProgressBackupUI::OnRestoreClick() {
    engine::Ref<ProgressBackupUI> self = this;
    engine::FileExchange::Pick(kBackupPrefix, ProgressBackup::Extension, ProgressBackup::MaxFileBytes,
                               [self](engine::FileExchange::Picked picked) {
                                   if (self) self->OnPicked(std::move(picked));
                               });
}

void ProgressBackupUI::OnPicked(engine::FileExchange::Picked picked) {
    auto* game = scene().FindObjectOfType<GameManager>(true);
    if (!game) return;
    if (!picked.ok) {
        engine::Log::Error("No backup restored: " + picked.error);
        // Bigger than any backup: another program's file, said as such.
        ShowLine(picked.tooLarge ? RefusalKey(BackupRefusal::NotABackup) : "backup.unreadable");
        return;
    }
    const GameManager::RestoreResult restored = game->RestoreProgress(picked.bytes);
    if (!restored.Ok()) {
        ShowLine(RefusalKey(restored.refusal));
        return;
    }
    ShowLine("backup.restored");
    _lineAfterReload = "backup.restored";  // the scene reloads; its menu says it again
}

void ProgressBackupUI::ShowLine(std::string key, std::string value) {
    _lineKey = std::move(key);
    _lineValue = std::move(value);
    ShowLineText();
    engine::Log::Info("Settings line: " + _lineTextUI->Text());
}

void ProgressBackupUI::ShowLineText() {
    if (_lineKey.empty()) return;
    _lineTextUI->SetText(engine::Localization::Format(_lineKey, _lineValue));
}

}  // namespace rw
