// The reward multiplier of the game-over summary: a needle swings between 0 and 1 and the reward
// button shows the run's base reward times the multiplier of the band under the needle. The reward
// button raises ShowingAd and, 0.2 s of real time later, Rewarded with the boosted amount; the
// continue button raises Rewarded with the base reward at once. Only the first press of either
// button pays out.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Settings.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Label.hpp"
#include "utils/SliderUI.hpp"

namespace rw {

class RewardedBoost : public engine::Component {
public:
    RewardedBoost() { _btnText.reserve(kTextRoom); }
    /// One band of the needle scale.
    struct BoostRange {
        float rigthBound = 0;  ///< upper bound on the 0..1 needle scale, exclusive
        int coeff = 0;         ///< multiplier of the band

        static void DescribeFields(engine::Schema<BoostRange>& s) {
            s.Field("rigthBound", &BoostRange::rigthBound);
            s.Field("coeff", &BoostRange::coeff);
        }
    };

    /// The reward button was pressed (before the delay).
    engine::Event<> ShowingAd;
    /// The amount to credit.
    engine::Event<int> Rewarded;

    void SetBaseReward(int value) { _baseReward = value; }
    /// Swings the needle (true) or holds it where it is (false).
    void SetPlaying(bool playing) { _speedCoeff = playing ? 1.0f : 0.0f; }

    /// Needle position 0..1.
    float CurrentBoostValue() const { return _currentBoostValue; }
    /// The reward for the needle where it is now.
    int CurrentReward() const { return RewardAt(_currentBoostValue); }
    /// The base reward times the multiplier of the first band whose bound lies above `boostValue`
    /// (held at the int limits), or the flat amount 2 when no band does.
    int RewardAt(float boostValue) const;

    static void DescribeSettings(engine::Schema<RewardedBoost>& s);

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    void OnRewardClick();
    void OnContinueClick();
    void ShowReward(int reward);

    engine::Ref<SliderUI> _boostSliderUI;
    float _sliderSpeed = 0;  ///< radians of phase per second
    std::vector<BoostRange> _ranges;
    engine::Ref<engine::ui::Label> _btnTextUI;
    std::string _btnTextFormat;
    std::string _replacedText;                    ///< placeholder in the format replaced by the amount
    static constexpr std::size_t kTextRoom = 64;  ///< bytes: the button's text fits, in either language
    std::string _btnText;                         ///< the button's text, its room reused
    engine::Ref<engine::ui::Button> _rewardButton;
    engine::Ref<engine::ui::Button> _continueBtn;

    float _currentTime = 0;
    float _currentBoostValue = 0;
    int _baseReward = 0;
    float _speedCoeff = 1;
    bool _isRewardClaimed = false;
    bool _hasShownReward = false;
    int _shownReward = 0;  // the button text is rebuilt only when the amount changes
};

}  // namespace rw
