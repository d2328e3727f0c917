// A small notice over the game: one text in the player's language and a close button. It tells the
// player, once per session, that progress cannot be kept on this device as soon as anyone reports
// a storage failure (engine::StorageSync: the browser has no storage for the page, a sync or a save
// failed); a notice the player has not closed comes back after the scene reloads. Other messages
// show through Show with a text key of their own. While it says that progress cannot be kept, it
// offers a backup (the settings menu's "Back up progress") and then says how that went. While the
// run's summary is up the notice waits out of sight, since it would cover the summary's title; it
// comes in once the summary has gone.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Settings.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Label.hpp"
#include "game/screens/GameOverUI.hpp"

namespace rw {

class NoticeUI : public engine::Component {
public:
    /// Shows the string `textKey` of the locale table, in place of any notice on screen.
    void Show(std::string_view textKey);
    /// Takes the notice away, as its close button does.
    void Hide();
    /// Whether a notice is on screen (not one waiting behind the summary).
    bool IsShown() const;
    /// The locale key on screen, empty when none is.
    const std::string& ShownKey() const { return _shownKey; }

    static void DescribeSettings(engine::Schema<NoticeUI>& s);
    /// Forgets what the storage notice did in this process (tests start sessions anew).
    static void ResetForTests();

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    void OnCloseClick() { Hide(); }
    void OnBackupClick();
    /// Whether a screen the notice would cover is up, so a notice waits.
    bool Waiting() const;

    engine::Ref<engine::GameObject> _panel;  ///< shown with a notice, hidden without
    engine::Ref<engine::ui::Label> _textUI;
    engine::Ref<engine::ui::Button> _closeBtn;
    std::string _storageLostKey;                 ///< what to say when progress cannot be kept
    engine::Ref<engine::ui::Button> _backupBtn;  ///< shown with the storage notice only; may be left empty

    std::string _shownKey;
    engine::Ref<GameOverUI> _summary;  ///< the scene's summary, found at creation; may be missing
};

}  // namespace rw
