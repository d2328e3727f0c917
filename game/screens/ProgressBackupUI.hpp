// The settings menu's two backup buttons and the line under them. "Back up progress" hands the player
// a backup file of the progress as it is now (engine::FileExchange: a download in the browser, a file
// beside the data folder elsewhere, whose path the line shows); "Restore progress" takes one back
// (the page's file picker, or the newest such file beside the data folder) and restores it through the
// game flow manager, which checks all of it first. Every outcome is one line in the player's language;
// a restore that succeeded reloads the scene, and the new menu still shows its line.
#pragma once

#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Settings.hpp"
#include "engine/core/Subscription.hpp"
#include "engine/storage/FileExchange.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Label.hpp"
#include "game/saves/ProgressBackup.hpp"

namespace rw {

class ProgressBackupUI : public engine::Component {
public:
    /// The line's text key for a refused backup.
    static const char* RefusalKey(BackupRefusal refusal);

    /// Hands the player a backup of the progress as it is now, as the "Back up progress" button does,
    /// and shows how it went on the line; returns that line's text for other places to show it too.
    std::string BackUp();

    /// The text key of the line shown now; empty before the first backup or restore.
    const std::string& LineKey() const { return _lineKey; }

    static void DescribeSettings(engine::Schema<ProgressBackupUI>& s);

protected:
    void OnCreate() override;

private:
    void OnBackupClick();
    void OnRestoreClick();
    void OnPicked(engine::FileExchange::Picked picked);
    /// Shows the text of `key` (with `value` for its "{0}") and logs it; it follows a change of language.
    void ShowLine(std::string key, std::string value = {});
    void ShowLineText();

    engine::Ref<engine::ui::Button> _backupBtn;
    engine::Ref<engine::ui::Button> _restoreBtn;
    engine::Ref<engine::ui::Label> _lineTextUI;  ///< the one line about the last backup or restore

    std::string _lineKey;
    std::string _lineValue;
    /// The line of a restore that reloaded the scene, for the menu of the next scene.
    static inline std::string _lineAfterReload;
};

}  // namespace rw
