#include "game/screens/RewardedBoost.hpp"

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/content/Localization.hpp"
#include "engine/core/Time.hpp"
#include "utils/PelnorExtensions.hpp"
#include "utils/TimedActions.hpp"

namespace rw {
namespace {
constexpr int kFlatReward = 2;  // paid when the needle is in no band

int SaturatingProduct(int a, int b) {
    const std::int64_t p = static_cast<std::int64_t>(a) * b;
    if (p > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (p < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(p);
}
}  // namespace

void RewardedBoost::DescribeSettings(engine::Schema<RewardedBoost>& s) {
    s.Field("_boostSliderUI", &RewardedBoost::_boostSliderUI);
    s.Field("_sliderSpeed", &RewardedBoost::_sliderSpeed);
    s.Field("_ranges", &RewardedBoost::_ranges);
    s.Field("_btnTextUI", &RewardedBoost::_btnTextUI);
    s.Field("_btnTextFormat", &RewardedBoost::_btnTextFormat);
    s.Field("_replacedText", &RewardedBoost::_replacedText);
    s.Field("_rewardButton", &RewardedBoost::_rewardButton);
    s.Field("_continueBtn", &RewardedBoost::_continueBtn);
}

void RewardedBoost::OnCreate() {
    _currentTime = 0;
    _currentBoostValue = 0;
    _baseReward = 0;
    _speedCoeff = 1;
    KeepUntilDestroyed(_rewardButton->OnClick.Add<&RewardedBoost::OnRewardClick>(this));
    KeepUntilDestroyed(_continueBtn->OnClick.Add<&RewardedBoost::OnContinueClick>(this));
}

void RewardedBoost::OnUpdate() {
    _currentTime = _currentTime + engine::Time::DeltaTime() * _sliderSpeed * _speedCoeff;
    _currentBoostValue = std::sin(_currentTime) * 0.5f + 0.5f;
    _boostSliderUI->SetValue(_currentBoostValue);
    ShowReward(CurrentReward());
}

int RewardedBoost::RewardAt(float boostValue) const {
    for (const BoostRange& range : _ranges)
        if (boostValue < range.rigthBound) return SaturatingProduct(_baseReward, range.coeff);
    return kFlatReward;
}

void RewardedBoost::ShowReward(int reward) {
    if (_hasShownReward && reward == _shownReward) return;
    _hasShownReward = true;
    _shownReward = reward;
    const std::string amount = PelnorExtensions::ToShortString(static_cast<float>(reward));
    // The format may be a key of the locale table; a literal format reads as itself. The needle
    // swings every frame, so the text reuses its room.
    std::string& text = _btnText;
    text.assign(engine::Localization::Text(_btnTextFormat));
    if (!_replacedText.empty()) {
        for (std::size_t at = text.find(_replacedText); at != std::string::npos;
             at = text.find(_replacedText, at + amount.size()))
            text.replace(at, _replacedText.size(), amount);
    }
    _btnTextUI->SetText(text);
}

void RewardedBoost::OnRewardClick() {
    if (_isRewardClaimed) return;  // a second press would pay out twice
    _isRewardClaimed = true;
    ShowingAd.Invoke();
    PelnorExtensions::DoAfterSecondsRealtime(*this, 0.2f, [this] { Rewarded.Invoke(CurrentReward()); });
}

void RewardedBoost::OnContinueClick() {
    if (_isRewardClaimed) return;
    _isRewardClaimed = true;
    Rewarded.Invoke(_baseReward);
}

}  // namespace rw
