// The game-over summary. ShowData builds it up in a fixed staged sequence (panel, depth block with
// its bar and stars, the three money lines counting up, the continue button) and reports when it is
// fully shown; Close folds it away again and raises Closed at the end. All times are scaled time.
// The boost block (the reward needle over its bands, with the reward button) stays folded unless the
// content switches it on with `_showBoost`; then it grows in with the total line.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Settings.hpp"
#include "engine/core/Task.hpp"
#include "engine/ui/Label.hpp"
#include "game/flow/GameOverData.hpp"
#include "game/screens/DepthProgressUI.hpp"
#include "game/screens/StarUI.hpp"

namespace rw {

class GameOverUI : public engine::Component {
public:
    GameOverUI() {
        _moneyText.reserve(kTextRoom);
        _lineText.reserve(kTextRoom);
    }
    /// Raised once, 0.6 s after Close, when the panel has folded away.
    engine::Event<> Closed;

    /// Shows the record of a run; `onShown` (may be empty) is called 1.6 s later, once the
    /// sequence has brought the continue button in.
    void ShowData(const GameOverData& data, std::function<void()> onShown);
    /// Starts the close sequence (cancelling what the show has not done yet); later calls do nothing.
    /// Closing before the show reported itself shown reports it now, so whatever waits for the
    /// summary (the money counter coming back) still happens.
    void Close();

    /// Whether the show brings the boost block in.
    bool ShowBoost() const { return _showBoost; }
    void SetShowBoost(bool show) { _showBoost = show; }

    /// The money lines: the value without its fraction, in short form, with the coin icon.
    void SetEarned(float value);
    void SetBonus(float value);
    void SetTotal(float value);

    static void DescribeSettings(engine::Schema<GameOverUI>& s);

private:
    static engine::Task ShowSequence(GameOverUI* self);
    static engine::Task CloseSequence(GameOverUI* self);
    void ShowDepthBlock();
    void ShowMoneyBlock();
    void ReportShown();
    void SetMoneyLine(engine::ui::Label& label, std::string_view key, float value);

    engine::Ref<engine::GameObject> _panel;
    engine::Ref<engine::ui::Label> _panelTextUI;
    engine::Ref<engine::ui::Label> _reasonTextUI;  ///< optional: why the run ended, under the title
    engine::Ref<DepthProgressUI> _depthUI;
    std::vector<engine::Ref<StarUI>> _stars;  ///< display order; the first `stars` of them light up
    engine::Ref<engine::GameObject> _moneyUI;
    engine::Ref<engine::ui::Label> _earnedUI;
    engine::Ref<engine::ui::Label> _goldBonusUI;
    engine::Ref<engine::ui::Label> _totalUI;
    engine::Ref<engine::GameObject> _boostUI;
    engine::Ref<engine::GameObject> _rewardBtn;  ///< held but never animated here
    engine::Ref<engine::GameObject> _continueBtn;
    engine::Ref<engine::ui::Label> _continueTextUI;
    bool _showBoost = false;

    GameOverData _data;
    std::function<void()> _onShown;
    engine::TaskHandle _showTask;
    bool _isClosing = false;
    static constexpr std::size_t kTextRoom = 64;  // bytes: every money line fits, in either language
    std::string _moneyText;                       // room reused by SetMoneyLine
    std::string _lineText;
};

}  // namespace rw
