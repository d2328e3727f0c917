/*
 * Begin hides two UI objects and subscribes to the Ended event of _movingTutorial. OnEnd answers
 * that event, shows both again and calls End, so the three references must be set before Begin.
 */
#include "game/tutorials/StartTutorial.hpp"

namespace rw {

void StartTutorial::DescribeSettings(engine::Schema<StartTutorial>& s) {
    s.Field("_upgradeMenuUI", &StartTutorial::_upgradeMenuUI);
    s.Field("_moneyUI", &StartTutorial::_moneyUI);
    s.Field("_movingTutorial", &StartTutorial::_movingTutorial);
}

void StartTutorial::Begin() {
    _upgradeMenuUI->SetActive(false);
    _moneyUI->SetActive(false);
    _movingEnded = _movingTutorial->Ended.Add<&StartTutorial::OnEnd>(this);
}

void StartTutorial::OnEnd() {
    _movingEnded.Reset();  // runs once
    _upgradeMenuUI->SetActive(true);
    _moneyUI->SetActive(true);
    End();
}

}  // namespace rw
