#include "game/screens/NoticeUI.hpp"

#include "engine/core/Scene.hpp"
#include "engine/storage/StorageSync.hpp"
#include "game/screens/ProgressBackupUI.hpp"

namespace rw {
namespace {
/// The storage notice outlives the scene's reloads: said once, until the player closes it.
enum class StorageNotice { NotSaid, Shown, Closed };
StorageNotice g_storageNotice = StorageNotice::NotSaid;
}  // namespace

void NoticeUI::DescribeSettings(engine::Schema<NoticeUI>& s) {
    s.Field("_panel", &NoticeUI::_panel);
    s.Field("_textUI", &NoticeUI::_textUI);
    s.Field("_closeBtn", &NoticeUI::_closeBtn);
    s.Field("_storageLostKey", &NoticeUI::_storageLostKey);
    s.Optional("_backupBtn", &NoticeUI::_backupBtn);
}

void NoticeUI::ResetForTests() { g_storageNotice = StorageNotice::NotSaid; }

void NoticeUI::OnCreate() {
    _panel->SetActive(false);
    KeepUntilDestroyed(_closeBtn->OnClick.Add<&NoticeUI::OnCloseClick>(this));
    if (_backupBtn) {
        KeepUntilDestroyed(_backupBtn->OnClick.Add<&NoticeUI::OnBackupClick>(this));
        _backupBtn->object().SetActive(false);
    }
    _summary = scene().FindObjectOfType<GameOverUI>(true);
    if (g_storageNotice == StorageNotice::Shown) Show(_storageLostKey);
}

void NoticeUI::OnUpdate() {
    if (g_storageNotice == StorageNotice::NotSaid && engine::StorageSync::Failures() > 0) {
        g_storageNotice = StorageNotice::Shown;
        Show(_storageLostKey);
    }
    if (!_shownKey.empty()) _panel->SetActive(!Waiting());
}

bool NoticeUI::Waiting() const { return _summary && _summary->object().ActiveInHierarchy(); }

void NoticeUI::Show(std::string_view textKey) {
    _shownKey = textKey;
    _textUI->SetTextKey(textKey);
    if (_backupBtn) _backupBtn->object().SetActive(textKey == _storageLostKey);
    _panel->SetActive(!Waiting());
}

void NoticeUI::OnBackupClick() {
    auto* backup = scene().FindObjectOfType<ProgressBackupUI>(true);
    if (!backup) return;
    _textUI->SetText(backup->BackUp());
    _backupBtn->object().SetActive(false);
}

void NoticeUI::Hide() {
    if (_shownKey == _storageLostKey && g_storageNotice == StorageNotice::Shown)
        g_storageNotice = StorageNotice::Closed;
    _shownKey.clear();
    _panel->SetActive(false);
}

bool NoticeUI::IsShown() const { return _panel->ActiveSelf(); }

}  // namespace rw
