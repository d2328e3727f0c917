/*
 * Runs the summary as two coroutines over shared state: one brings the blocks in, the other folds
 * them away. ShowData stores the run's data and starts ShowSequence, which sets the animated
 * elements to zero scale and then lets ShowDepthBlock and ShowMoneyBlock start their own tweens
 * and counters. Close stops that sequence, kills tweens and starts CloseSequence, whose last tween
 * raises Closed. Both paths go through ReportShown, which clears the callback so it runs at most
 * once per ShowData.
 */
#include "game/screens/GameOverUI.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/content/Localization.hpp"
#include "engine/core/Tween.hpp"
#include "utils/Easing.hpp"
#include "utils/PelnorExtensions.hpp"
#include "utils/TimedActions.hpp"

namespace rw {
namespace {
using engine::Ease;
using engine::Vec3;

// Grows from whatever scale the target has now, so it works as an entrance only after ShowSequence
// has set that scale to zero. OutBack overshoots `to` briefly before settling.
void ScaleIn(engine::GameObject& target, float to, float duration, float delay = 0.0f) {
    engine::Tweens::ScaleTo(target.transform(), Vec3::One() * to, duration).SetEase(Ease::OutBack).SetDelay(delay);
}

// Without a default case, a compiler that checks switches can point out a new RunEnd value left
// unhandled; such a value gets the water text.
const char* ReasonKey(RunEnd reason) {
    switch (reason) {
        case RunEnd::Finish: return "summary.reason.finish";
        case RunEnd::StuckOnRock: return "summary.reason.rock";
        case RunEnd::Poisoned: return "summary.reason.poison";
        case RunEnd::OutOfWater: break;
    }
    return "summary.reason.water";
}

// Returns the handle so that CloseSequence can hang the Closed event on the panel's tween.
engine::TweenHandle ScaleOut(engine::GameObject& target) {
    return engine::Tweens::ScaleTo(target.transform(), {0, 0, 0}, 0.3f).SetEase(Ease::InBack);
}

}  // namespace

void GameOverUI::DescribeSettings(engine::Schema<GameOverUI>& s) {
    s.Field("_panel", &GameOverUI::_panel);
    s.Field("_panelTextUI", &GameOverUI::_panelTextUI);
    s.Optional("_reasonTextUI", &GameOverUI::_reasonTextUI);
    s.Field("_depthUI", &GameOverUI::_depthUI);
    s.Field("_stars", &GameOverUI::_stars);
    s.Field("_moneyUI", &GameOverUI::_moneyUI);
    s.Field("_earnedUI", &GameOverUI::_earnedUI);
    s.Field("_goldBonusUI", &GameOverUI::_goldBonusUI);
    s.Field("_totalUI", &GameOverUI::_totalUI);
    s.Field("_boostUI", &GameOverUI::_boostUI);
    // Kept in the format, read by nothing yet: the summary holds a reward button but never brings it in.
    s.Field("_rewardBtn", &GameOverUI::_rewardBtn);
    s.Field("_continueBtn", &GameOverUI::_continueBtn);
    s.Field("_continueTextUI", &GameOverUI::_continueTextUI);
    s.Optional("_showBoost", &GameOverUI::_showBoost);
}

void GameOverUI::SetMoneyLine(engine::ui::Label& label, std::string_view key, float value) {
    // The lines count up every frame of the show: both texts reuse their room.
    _moneyText = PelnorExtensions::ToShortStringInteger(value);
    _moneyText += "<sprite index=0>";
    engine::Localization::FormatInto(_lineText, key, _moneyText);
    label.SetText(_lineText);
}

void GameOverUI::SetEarned(float value) { SetMoneyLine(*_earnedUI, "summary.earned", value); }

void GameOverUI::SetBonus(float value) { SetMoneyLine(*_goldBonusUI, "summary.bonus", value); }

void GameOverUI::SetTotal(float value) { SetMoneyLine(*_totalUI, "summary.total", value); }

void GameOverUI::ShowData(const GameOverData& data, std::function<void()> onShown) {
    StopAllTasks();  // a second ShowData starts over instead of running two sequences
    _isClosing = false;
    _data = data;
    _onShown = std::move(onShown);
    _showTask = StartTask(ShowSequence(this));
}

engine::Task GameOverUI::ShowSequence(GameOverUI* self) {
    if (self->_data.levelCompleted) {
        self->_panelTextUI->SetTextKey("summary.levelComplete");
        self->_continueTextUI->SetTextKey("summary.newLevel");
    }
    if (self->_reasonTextUI) self->_reasonTextUI->SetTextKey(ReasonKey(self->_data.endReason));
    // The boost block is folded here even when `_showBoost` is off; since nothing then scales it
    // in, it stays hidden.
    for (engine::GameObject* o :
         {self->_panel.Get(), &self->_depthUI->object(), self->_moneyUI.Get(), &self->_earnedUI->object(),
          &self->_goldBonusUI->object(), &self->_totalUI->object(), self->_boostUI.Get(), self->_continueBtn.Get()})
        o->transform().SetLocalScale({0, 0, 0});
    ScaleIn(*self->_panel, 1.5f, 0.5f);

    co_await engine::WaitSeconds{0.1f};
    self->ShowDepthBlock();

    co_await engine::WaitSeconds{0.5f};
    self->ShowMoneyBlock();

    co_await engine::WaitSeconds{1.0f};
    ScaleIn(*self->_continueBtn, 1.0f, 0.5f);
    self->ReportShown();
}

void GameOverUI::ReportShown() {
    // The member is emptied before the call, so a callback that itself calls ShowData can store a
    // new one without having it wiped afterwards.
    std::function<void()> onShown = std::move(_onShown);
    _onShown = nullptr;
    if (onShown) onShown();
}

void GameOverUI::ShowDepthBlock() {
    DepthProgressUI& depth = *_depthUI;
    ScaleIn(depth.object(), 1.0f, 0.5f);
    // Strictly greater: equalling the record still shows the depth and previous-best markers.
    depth.SetIsNewRecord(_data.depth > _data.depthRecord);
    depth.SetRecordProgress(_data.depthRecordProgress);
    const float progress = _data.depthProgress;
    const float meters = _data.depth;
    engine::Ref<DepthProgressUI> ui = &depth;
    // The bar eases out while the number climbs evenly and rounds up: for a depth of 12.3, t = 0.5
    // shows 7 and the end shows 13. Started 0.1 s into the show, the 1.5 s count ends as the show
    // is reported.
    PelnorExtensions::DoForSeconds(*this, 1.5f, [ui, progress, meters](float t) {
        if (!ui) return;
        ui->SetProgress(progress * Easing::OutCubic(t));
        // The loop's last step may pass 1; the number never counts past the depth reached.
        ui->SetDepth(static_cast<int>(std::ceil(meters * engine::Clamp01(t))));
    });
    // More stars than the summary has slots light up every slot.
    const int stars = std::min(_data.stars, static_cast<int>(_stars.size()));
    // The values passed to Activate are spread evenly up to 0.75: three stars get 0.25, 0.5 and
    // 0.75. With zero stars the loop body never runs, so nothing divides by zero.
    for (int i = 0; i < stars; ++i)
        if (StarUI* star = _stars[static_cast<std::size_t>(i)].Get())
            star->Activate(0.75f / static_cast<float>(stars) * static_cast<float>(i + 1));
}

void GameOverUI::ShowMoneyBlock() {
    ScaleIn(*_moneyUI, 1.0f, 0.3f);
    const float earned = static_cast<float>(_data.earnedMoney);
    const float bonus = static_cast<float>(_data.bonusMoney);
    const float total = static_cast<float>(_data.TotalMoney());

    // The three lines overlap: earned counts from 0 to 0.5 s, bonus from 0.2 to 0.7 s, total from
    // 0.5 to 1.0 s. Each count's delay matches the delay of its ScaleIn, and the last one ends
    // with the 1.0 s wait in ShowSequence, so a change to these times has to be carried over
    // there.
    ScaleIn(_earnedUI->object(), 1.0f, 0.5f);
    PelnorExtensions::DoForSeconds(*this, 0.5f, [this, earned](float t) { SetEarned(Easing::OutCubic(t) * earned); });

    ScaleIn(_goldBonusUI->object(), 1.0f, 0.5f, 0.2f);
    PelnorExtensions::DoAfterSeconds(*this, 0.2f, [this, bonus] {
        PelnorExtensions::DoForSeconds(*this, 0.5f, [this, bonus](float t) { SetBonus(Easing::OutCubic(t) * bonus); });
    });

    ScaleIn(_totalUI->object(), 1.0f, 0.5f, 0.5f);
    PelnorExtensions::DoAfterSeconds(*this, 0.5f, [this, total] {
        PelnorExtensions::DoForSeconds(*this, 0.5f, [this, total](float t) { SetTotal(Easing::OutCubic(t) * total); });
    });

    // The needle multiplies the total, so it comes in with the total line.
    if (_showBoost) ScaleIn(*_boostUI, 1.0f, 0.5f, 0.5f);
}

void GameOverUI::Close() {
    if (_isClosing) return;  // one fold-away, one Closed
    _isClosing = true;
    // Closing early cancels what the show has not done yet, so nothing grows back in; the show's
    // tweens on the folding elements are killed so they cannot outlast the fold.
    StopTask(_showTask);
    for (engine::GameObject* o :
         {_continueBtn.Get(), _boostUI.Get(), _moneyUI.Get(), &_depthUI->object(), _panel.Get()})
        engine::Tweens::Kill(*o);
    StartTask(CloseSequence(this));
    // Does nothing when the show had already reported, because the callback is empty by then.
    ReportShown();
}

engine::Task GameOverUI::CloseSequence(GameOverUI* self) {
    ScaleOut(*self->_continueBtn);
    if (self->_showBoost) ScaleOut(*self->_boostUI);
    co_await engine::WaitSeconds{0.1f};
    ScaleOut(*self->_moneyUI);
    co_await engine::WaitSeconds{0.1f};
    ScaleOut(self->_depthUI->object());
    co_await engine::WaitSeconds{0.1f};
    // The tween's callback may run after this component is gone, so it holds a Ref and checks it.
    // The three 0.1 s waits plus the panel's 0.3 s fold put Closed 0.6 s after Close.
    engine::Ref<GameOverUI> ui = self;
    ScaleOut(*self->_panel).OnComplete([ui] {
        if (ui) ui->Closed.Invoke();
    });
}

}  // namespace rw
