/*
 * Checks the game's screens by what a player would see and feel: element scales, positions, texts,
 * transparency, haptics and the events raised. The fixtures spawn a screen, either from the
 * shipped content or as a small tree built by hand, and keep pointers to the newest one. A test
 * then calls the screen's methods or invokes a button, advances the clock in fixed frames and
 * reads the objects by path. Timings are measured from a start time taken at the call, so they
 * don't depend on how long the setup ran. Clocks, preferences, the sound and vibration flags and
 * the haptics log live outside the spawned objects, so tests that loop over cases reset or
 * overwrite what they read.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/Content.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Tween.hpp"
#include "engine/diagnostics/Log.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/PointerRouter.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/flow/GameComponents.hpp"
#include "game/screens/ButtonsUIManager.hpp"
#include "game/screens/GameOverUI.hpp"
#include "game/screens/GameSettings.hpp"
#include "game/screens/RewardedBoost.hpp"
#include "game/screens/RootDepthProgressUI.hpp"
#include "game/screens/StarUI.hpp"
#include "game/screens/UIManager.hpp"
#include "tests/support/ScreenTestSupport.hpp"
#include "utils/CameraFollow.hpp"
#include "utils/DottedLineRenderer.hpp"
#include "utils/SwitchToggleUI.hpp"

namespace rw::test {
namespace {

using engine::GameObject;
using engine::HapticType;
using engine::Json;
using engine::ui::Label;

// Seconds per frame. The moments under test, such as 0.1, 0.6 and 1.6, are whole multiples of it,
// so each falls on a frame; a step that doesn't divide them would shift the exact times expected
// below.
constexpr float kStep = 0.05f;

// The result is used without a null check, so the path must lead to an object that carries a
// Label.
std::string Text(GameObject* root, const std::string& path) { return ScreenFixture::Get<Label>(root, path)->Text(); }

// --- the game-over summary -----------------------------------------------------------------------

class SummaryTest : public ScreenFixture {
protected:
    // The base fixture has to be set up first, because Fresh already spawns into its scene and
    // runs a frame.
    void SetUp() override {
        ScreenFixture::SetUp();
        Fresh();
    }
    /// A new summary in place of the one before.
    void Fresh() {
        // On the first call, from SetUp, there is no screen yet and nothing to destroy. Later
        // calls replace the whole canvas, so any pointer taken from the old tree must not be used
        // afterwards.
        if (screen) h.Scene().Destroy(screen);
        // Under a canvas, as in the game, so that what a finger could press can be asked.
        screen = Spawn({{"name", "UI"},
                        {"components", {Comp("Canvas")}},
                        {"children", {{{"template", "ui/summary.json"}, {"name", "Summary"}}}}});
        summary = &At(screen, "Summary");
        summary->SetActive(true);  // the game flow activates it just before ShowData
        ui = summary->GetComponent<GameOverUI>();
        // One frame runs before any test calls ShowData, so the components have been through a
        // frame by then.
        h.Frame(kStep);
    }

    // Fractions of the bar come from a level 40 deep: a depth of 10 gives 0.25. The money is fixed
    // at 120 earned and 30 bonus, which is where the total of 150 in the texts comes from.
    static GameOverData Record(float depth, float record, int stars, bool completed = false) {
        GameOverData d;
        d.depth = depth;
        d.depthProgress = depth / 40.0f;
        d.depthRecord = record;
        d.depthRecordProgress = record / 40.0f;
        d.earnedMoney = 120;
        d.bonusMoney = 30;
        d.stars = stars;
        d.levelCompleted = completed;
        return d;
    }
    bool Active(const std::string& path) { return At(summary, path).ActiveSelf(); }
    /// A press at the element's centre would land on it.
    bool Pressable(const std::string& path) {
        GameObject& o = At(summary, path);
        // The ray goes through the router, so an element folded to scale 0 or covered by another
        // one fails here even though it is active. A hit on something inside the element, such as
        // its text, counts as a hit on it.
        const auto hit =
            engine::ui::PointerRouter::Raycast(o.GetComponent<engine::ui::RectTransform>()->ScreenRect().Center());
        return hit.object && hit.object->transform().IsChildOf(o.transform());
    }

    GameObject* screen = nullptr;
    GameObject* summary = nullptr;
    GameOverUI* ui = nullptr;
};

// Follows one full show frame by frame and notes when each stage first becomes visible, then
// checks the final scales and texts.
TEST_F(SummaryTest, ShowBuildsUpInStagesAndReportsShownAt1_6s) {
    const double start = engine::Time::GameTime();
    std::optional<double> shownAt;
    ui->ShowData(Record(12.4f, 10.0f, 2), [&] { shownAt = engine::Time::GameTime() - start; });

    const char* staged[] = {"Panel", "Panel/DepthBlock", "Panel/MoneyBlock", "Panel/ContinueButton"};
    // Read before any frame has run: ShowData itself must fold everything to 0, or the finished
    // summary would flash up for a frame.
    for (const char* path : staged) EXPECT_EQ(ScaleX(summary, path), 0.0f) << path;
    EXPECT_EQ(ScaleX(summary, "Panel/BoostBlock"), 0.0f);

    // Each stage's tween is made in its step's frame and moves from the next frame on.
    std::vector<std::optional<double>> firstGrown(std::size(staged));
    // The loop ends at 2.5 s, well after the last stage, and keeps only the first frame in which
    // each scale is above 0.
    while (engine::Time::GameTime() - start < 2.5) {
        h.Frame(kStep);
        for (std::size_t i = 0; i < std::size(staged); ++i)
            if (!firstGrown[i] && ScaleX(summary, staged[i]) > 0) firstGrown[i] = engine::Time::GameTime() - start;
    }
    // The steps come at 0, 0.1, 0.6 and 1.6 s; each time here is one 0.05 s frame later, when the
    // new tween first moves. The shown callback belongs to the last step itself, hence 1.6 and not
    // 1.65.
    const double expected[] = {0.05, 0.15, 0.65, 1.65};
    for (std::size_t i = 0; i < std::size(staged); ++i) {
        // Stops the test if a stage never grew, since the next line reads the optional's value.
        ASSERT_TRUE(firstGrown[i]) << staged[i];
        EXPECT_NEAR(*firstGrown[i], expected[i], 1e-3) << staged[i];
    }
    ASSERT_TRUE(shownAt);
    EXPECT_NEAR(*shownAt, 1.6, 1e-3);

    // The panel comes to rest at one and a half times its size, while the button inside it rests
    // at 1.
    EXPECT_FLOAT_EQ(ScaleX(summary, "Panel"), 1.5f);
    EXPECT_FLOAT_EQ(ScaleX(summary, "Panel/ContinueButton"), 1.0f);
    EXPECT_EQ(ScaleX(summary, "Panel/BoostBlock"), 0.0f);  // the reward block stays folded
    EXPECT_EQ(Text(summary, "Panel/MoneyBlock/Earned"), "获得： 120<sprite index=0>");
    EXPECT_EQ(Text(summary, "Panel/MoneyBlock/Bonus"), "金币奖励： 30<sprite index=0>");
    EXPECT_EQ(Text(summary, "Panel/MoneyBlock/Total"), "<color #FACC07>总计：</color> 150<sprite index=0>");
    // With 12.4 against a record of 10 the new-record marker is the one on show, yet the plain
    // depth marker's text is written as well.
    EXPECT_EQ(Text(summary, "Panel/DepthBlock/Bar/Markers/Depth/Text"), "13m");  // 12.4 rounded up
    EXPECT_EQ(Text(summary, "Panel/DepthBlock/Bar/Markers/NewRecord/Back/Text"),
              "13米\n<color #FACC07>新纪录！</color>");
    // An unfinished level keeps the content's title and continue text.
    EXPECT_EQ(Text(summary, "Panel/Title"), "生长结束");
    EXPECT_EQ(Text(summary, "Panel/ContinueButton/Text"), "继续");
}

TEST_F(SummaryTest, CompletedLevelChangesTitleAndContinueText) {
    // No frame runs before the texts are read, so both have to be set within ShowData and not in a
    // later stage. The null callback shows that a caller needn't ask to be told when the summary
    // is shown.
    ui->ShowData(Record(36, 20, 3, true), nullptr);
    EXPECT_EQ(Text(summary, "Panel/Title"), "关卡 完成");
    EXPECT_EQ(Text(summary, "Panel/ContinueButton/Text"), "新的关卡");
}

TEST_F(SummaryTest, OnlyAStrictlyDeeperRunIsANewRecord) {
    struct Case {
        float depth;
        float record;
        bool newRecord;
    };
    for (const Case c : {Case{10.0f, 10.0f, false}, Case{9.0f, 10.0f, false}, Case{10.01f, 10.0f, true}}) {
        ui->ShowData(Record(c.depth, c.record, 0), nullptr);
        // Runs past the depth step at 0.1 s. The same summary is shown again for each case, so the
        // last one must also undo the markers left by the two before it.
        RunUntil(engine::Time::GameTime(), 0.2, kStep);
        EXPECT_EQ(Active("Panel/DepthBlock/Bar/Markers/NewRecord"), c.newRecord) << c.depth;
        EXPECT_EQ(Active("Panel/DepthBlock/Bar/Markers/Depth"), !c.newRecord) << c.depth;
        EXPECT_EQ(Active("Panel/DepthBlock/Bar/Markers/Record"), !c.newRecord) << c.depth;
    }
}

TEST_F(SummaryTest, StarsGrowInOneAfterAnotherByCount) {
    struct Case {
        int stars;
        std::vector<double> soundTimes;  // after ShowData: the depth step at 0.1 plus 0.75 / n × (i + 1)
    };
    // One star lands at 0.1 + 0.75 = 0.85. Three are 0.25 apart: 0.35, 0.6 and 0.85. Five give the
    // same times as three, because the count is held at three before the time is divided; dividing
    // by 5 would put the first at 0.25.
    const Case cases[] = {{0, {}}, {1, {0.85}}, {3, {0.35, 0.6, 0.85}}, {5, {0.35, 0.6, 0.85}}};
    for (const Case& c : cases) {
        Fresh();
        // The log outlives the summary, so the successes of the previous case would otherwise be
        // counted again.
        engine::HapticsService::Recording()->ClearLog();
        // The start is taken in real time because the logged events are compared with that clock.
        // Game time runs alongside it here, as nothing changes the time scale.
        const double start = engine::Time::RealTime();
        ui->ShowData(Record(5, 1, c.stars), nullptr);
        RunUntil(engine::Time::GameTime(), 2.0, kStep);
        std::vector<double> times;
        for (const auto& e : engine::HapticsService::Recording()->Log())
            if (e.type == HapticType::Success) times.push_back(e.time - start);
        // The sizes must match before the loop below uses the same index for both lists.
        ASSERT_EQ(times.size(), c.soundTimes.size()) << c.stars;
        for (std::size_t i = 0; i < times.size(); ++i) EXPECT_NEAR(times[i], c.soundTimes[i], 1e-3) << c.stars;
        // There are three star objects whatever the count, so five stars fill all three and one
        // star leaves the other two at 0.
        for (int i = 0; i < 3; ++i)
            EXPECT_FLOAT_EQ(ScaleX(summary, "Panel/DepthBlock/Stars/Star" + std::to_string(i) + "/Full"),
                            i < c.stars ? 1.0f : 0.0f)
                << c.stars << " stars, star " << i;
    }
}

// The two calls come with no frame between them, so a star that noted its activation only at the
// end of its animation could sound twice.
TEST_F(SummaryTest, StarAnimatesAndSoundsOnlyOnce) {
    auto* star = Get<StarUI>(summary, "Panel/DepthBlock/Stars/Star0");
    star->Activate(0);
    star->Activate(0);
    RunUntil(engine::Time::GameTime(), 1.0, kStep);
    EXPECT_EQ(Haptics(HapticType::Success), 1);
    EXPECT_TRUE(star->IsActivated());
}

TEST_F(SummaryTest, CloseFoldsAwayAndRaisesClosedOnceAfter0_6s) {
    ui->ShowData(Record(8, 4, 1), nullptr);
    // The show is finished by 2.5 s, so this is the plain close; closing in the middle of a show
    // is tested separately.
    RunUntil(engine::Time::GameTime(), 2.5, kStep);
    int closed = 0;
    const engine::Subscription heard = ui->Closed.Add([&] { ++closed; });
    const double start = engine::Time::GameTime();
    ui->Close();
    // A second close while the first is still folding must neither restart it nor raise Closed
    // again.
    ui->Close();
    // At 0.55 s, one frame short of the end, the event must not have come and the panel must still
    // be partly open.
    RunUntil(start, 0.55, kStep);
    EXPECT_EQ(closed, 0);
    EXPECT_GT(ScaleX(summary, "Panel"), 0.0f);
    h.Frame(kStep);
    EXPECT_EQ(closed, 1);
    for (const char* path : {"Panel", "Panel/DepthBlock", "Panel/MoneyBlock", "Panel/ContinueButton"})
        EXPECT_EQ(ScaleX(summary, path), 0.0f) << path;
    // Runs far enough past 0.6 s for a second event from the repeated close to turn up.
    RunUntil(start, 1.5, kStep);
    EXPECT_EQ(closed, 1);
}

TEST_F(SummaryTest, CloseBeforeShownCancelsTheRestOfTheShowButStillReportsItShown) {
    int shown = 0;
    ui->ShowData(Record(8, 4, 0), [&] { ++shown; });
    // 0.7 s lies between the money step at 0.6 and the last step at 1.6, so the continue button
    // hasn't started and the shown callback hasn't been called.
    RunUntil(engine::Time::GameTime(), 0.7, kStep);
    ui->Close();
    EXPECT_EQ(shown, 1);  // what waits for the summary (the money counter) comes back with the close
    // Carries the clock past the moment the cancelled last step would have come. If it still ran,
    // the callback would be called twice and the continue button would grow on a closed summary.
    RunUntil(engine::Time::GameTime(), 2.0, kStep);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(ScaleX(summary, "Panel/ContinueButton"), 0.0f);
    EXPECT_EQ(ScaleX(summary, "Panel"), 0.0f);
}

TEST_F(SummaryTest, TheBoostBlockWithItsRewardButtonComesInOnlyWhenSwitchedOn) {
    for (const bool boost : {false, true}) {
        Fresh();
        EXPECT_FALSE(ui->ShowBoost()) << "the content ships with the boost block off";
        // The switch has to be set before ShowData, and on a fresh summary, so that the first case
        // can't influence the second.
        ui->SetShowBoost(boost);
        const double start = engine::Time::GameTime();
        ui->ShowData(Record(8, 4, 1), nullptr);
        std::optional<double> grown, pressable;
        while (engine::Time::GameTime() - start < 2.5) {
            h.Frame(kStep);
            const double at = engine::Time::GameTime() - start;
            if (!grown && ScaleX(summary, "Panel/BoostBlock") > 0) grown = at;
            // Asked in every frame, so with the boost off it proves that the button can't be
            // pressed at any moment of the show, not just at its end.
            if (!pressable && Pressable("Panel/BoostBlock/RewardButton")) pressable = at;
        }
        // Holds in both cases: the boost block must not cover the continue button once it is open.
        EXPECT_TRUE(Pressable("Panel/ContinueButton")) << boost;
        if (!boost) {
            EXPECT_FALSE(grown);
            EXPECT_FALSE(pressable) << "no reward button without its needle";
            continue;
        }
        // It grows in with the total line, before the continue button.
        ASSERT_TRUE(grown && pressable);
        // 1.1 s falls between the money block at 0.65 and the continue button at 1.65. The reward
        // button must take a press before 1.6, so the player can choose it before continuing is
        // offered.
        EXPECT_NEAR(*grown, 1.1, 1e-3);
        EXPECT_LT(*pressable, 1.6);
        EXPECT_FLOAT_EQ(ScaleX(summary, "Panel/BoostBlock"), 1.0f);
        for (const char* path : {"Panel/BoostBlock/Scale/Needle", "Panel/BoostBlock/Scale/Band0/Text"})
            EXPECT_TRUE(At(summary, path).ActiveInHierarchy()) << path;
        ui->Close();
        // Closing takes 0.6 s, and the boost block has to fold away with the other stages.
        RunUntil(engine::Time::GameTime(), 0.7, kStep);
        EXPECT_EQ(ScaleX(summary, "Panel/BoostBlock"), 0.0f);
    }
}

// --- the reward slider ---------------------------------------------------------------------------

class RewardTest : public ScreenFixture {
protected:
    // Builds the smallest tree the component can work with, so a test can choose its bands, speed
    // and text format freely. The pointer in the fixture refers to the newest one built.
    GameObject* Boost(Json ranges, float speed = 1.0f, const char* format = "领取 {0}") {
        // References are paths from the root of the spawned tree, even on the needle itself, which
        // is why it names its own place as Scale/Needle.
        Json needle = UiNode("Needle", {Comp("SliderUI", {{"_rectTransform", "Scale/Needle"}})});
        GameObject* root = Spawn(UiNode(
            "Boost",
            {Comp("RewardedBoost", {{"_boostSliderUI", "Scale/Needle"},
                                    {"_sliderSpeed", speed},
                                    {"_ranges", ranges},
                                    {"_btnTextUI", "Reward/Text"},
                                    {"_btnTextFormat", format},
                                    {"_replacedText", "{0}"},
                                    {"_rewardButton", "Reward"},
                                    {"_continueBtn", "Continue"}})},
            {UiNode("Scale", {}, {needle}), UiNode("Reward", {Comp("Button")}, {UiNode("Text", {Comp("Label")})}),
             UiNode("Continue", {Comp("Button")})}));
        boost = root->GetComponent<RewardedBoost>();
        // Both subscriptions are handed to the boost to keep, so they need no member in the
        // fixture. The handlers only record what was raised.
        boost->KeepUntilDestroyed(boost->ShowingAd.Add([this] { ++showingAd; }));
        // The payout is stamped with real time, because the tests pause game time and still have
        // to measure the delay.
        boost->KeepUntilDestroyed(boost->Rewarded.Add([this](int amount) {
            rewards.push_back({engine::Time::RealTime(), amount});
        }));
        return root;
    }
    // Each rigthBound is the upper end of its band and isn't part of it: below 0.3 pays double,
    // from 0.3 up to 0.7 triple, and from 0.7 up to 1.0 five times the base. The bounds are listed
    // in rising order.
    static Json Bands() {
        return Json::array({{{"rigthBound", 0.3}, {"coeff", 2}},
                            {{"rigthBound", 0.7}, {"coeff", 3}},
                            {{"rigthBound", 1.0}, {"coeff", 5}}});
    }
    // Invokes the button's event directly, without the pointer router, so this tree needs no
    // canvas and the buttons may overlap.
    void Click(GameObject* root, const char* button) { Get<engine::ui::Button>(root, button)->OnClick.Invoke(); }

    RewardedBoost* boost = nullptr;
    int showingAd = 0;
    // Real time of the payout, then the amount, in the order they were raised.
    std::vector<std::pair<double, int>> rewards;
};

// Asks for the reward at given needle positions without running a frame. At 0.69 a base of 100
// pays 300 and at 0.7 it pays 500, while at 1.0 no band is left and the 2 is paid flat, not as 2 ×
// 100.
TEST_F(RewardTest, BandsMultiplyTheBaseAndTheTopPaysAFlatTwo) {
    Boost(Bands());
    boost->SetBaseReward(100);
    struct Case {
        float needle;
        int reward;
    };
    // A needle on a bound belongs to the next band; at or above every bound the payout is 2.
    for (const Case c : {Case{0.0f, 200}, Case{0.2f, 200}, Case{0.3f, 300}, Case{0.69f, 300}, Case{0.7f, 500},
                         Case{0.99f, 500}, Case{1.0f, 2}})
        EXPECT_EQ(boost->RewardAt(c.needle), c.reward) << c.needle;
    // This base is 1073741824; even doubled it is one more than an int can hold, and the band at
    // 0.8 multiplies it by 5.
    boost->SetBaseReward(INT_MAX / 2 + 1);
    EXPECT_EQ(boost->RewardAt(0.8f), INT_MAX);  // held at the largest count instead of wrapping
}

// With no bands every needle position is above all bounds, so the base of 100 plays no part and
// the flat 2 is both shown and paid.
TEST_F(RewardTest, EmptyTableShowsAndCreditsTwo) {
    GameObject* root = Boost(Json::array(), 1.0f, "x{0}y{0}");
    boost->SetBaseReward(100);
    h.Frame(kStep);
    EXPECT_EQ(Text(root, "Reward/Text"), "x2y2");  // every placeholder is replaced
    Click(root, "Reward");
    // Long enough for the payout, which follows the press by 0.2 s.
    h.RunFor(0.3f, kStep);
    ASSERT_EQ(rewards.size(), 1u);
    EXPECT_EQ(rewards[0].second, 2);
}

TEST_F(RewardTest, NeedleStartsInTheMiddleRisesFirstAndStopsWhenNotPlaying) {
    GameObject* root = Boost(Bands(), 2.0f);
    boost->SetBaseReward(100);
    h.Frame(kStep);
    // The needle follows a sine around 0.5. One frame at speed 2 gives an angle of 2 × 0.05 = 0.1
    // and a position of about 0.55, which is in the triple band, so the button offers 300.
    EXPECT_NEAR(boost->CurrentBoostValue(), std::sin(0.1f) * 0.5f + 0.5f, 1e-6);
    EXPECT_EQ(Text(root, "Reward/Text"), "领取 300");
    boost->SetPlaying(false);
    const float held = boost->CurrentBoostValue();
    h.Frames(10, kStep);
    EXPECT_EQ(boost->CurrentBoostValue(), held);
    // Playing is switched on again first, so that from here only the time scale can be holding the
    // needle.
    boost->SetPlaying(true);
    engine::Time::SetTimeScale(0);  // scaled time: a paused game stops the needle too
    h.Frames(10, kStep);
    EXPECT_EQ(boost->CurrentBoostValue(), held);
}

// The delay has to run on real time: the handler below stops game time at the press, and a delay
// in game time would never end.
TEST_F(RewardTest, RewardComesAfterTwoTenthsOfRealTimeWhileTheGameIsPaused) {
    GameObject* root = Boost(Bands(), 2.0f);
    boost->SetBaseReward(100);
    // What the game flow does on ShowingAd.
    const engine::Subscription pause = boost->ShowingAd.Add([this] {
        boost->SetPlaying(false);
        engine::Time::SetTimeScale(0);
    });
    h.Frame(kStep);
    // Taken before the press. The payout has to match the amount the player saw on the button.
    const int shown = boost->CurrentReward();
    const double pressedAt = engine::Time::RealTime();
    Click(root, "Reward");
    Click(root, "Reward");  // a second press must not pay out again
    EXPECT_EQ(showingAd, 1);
    // Three frames are 0.15 s, still too early; the fourth reaches 0.2 s and pays.
    h.Frames(3, kStep);
    EXPECT_TRUE(rewards.empty());
    h.Frame(kStep);
    ASSERT_EQ(rewards.size(), 1u);
    EXPECT_NEAR(rewards[0].first - pressedAt, 0.2, 1e-3);
    EXPECT_EQ(rewards[0].second, shown);
    // A further second would bring out a late payout from the second press.
    h.RunFor(1.0f, kStep);
    EXPECT_EQ(rewards.size(), 1u);
}

TEST_F(RewardTest, ContinueCreditsTheBaseWhateverTheNeedleShows) {
    GameObject* root = Boost(Bands(), 2.0f);
    boost->SetBaseReward(70);
    // After seven frames the angle is 0.7 and the needle stands at about 0.82, in the band that
    // pays five times. The button would offer 350, yet continuing pays the plain 70, at once and
    // without a frame.
    h.Frames(7, kStep);
    Click(root, "Continue");
    ASSERT_EQ(rewards.size(), 1u);
    EXPECT_EQ(rewards[0].second, 70);
    // Once one button has been used neither works again: no second payout comes and ShowingAd
    // isn't raised.
    Click(root, "Reward");
    Click(root, "Continue");
    h.RunFor(0.5f, kStep);
    EXPECT_EQ(rewards.size(), 1u);
    EXPECT_EQ(showingAd, 0);
}

// --- the start screen ----------------------------------------------------------------------------

class StartScreenTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        // The camera is a root object of its own, outside the canvas. It starts out following, so
        // the test can see that switched off, and its bounds are wide enough not to clamp the
        // heights used here.
        camera = Spawn(
            {{"name", "Camera"},
             {"position", {0, 0, -10}},
             {"components",
              {Comp("Camera", {{"FieldOfView", 60}, {"Aspect", 0.5625}}),
               Comp("CameraFollow",
                    {{"_camera", "."},
                     {"IsFollowing", true},
                     {"Damp", 0},
                     {"Bounds",
                      {{"horizontal", {{"Min", -100}, {"Max", 100}}}, {"vertical", {{"Min", -100}, {"Max", 100}}}}},
                     {"Constraints", {{"freezeX", false}, {"freezeY", false}, {"freezeZ", true}}}})}}});
        // The menu and settings offsets are the figures the two travel tests calculate with;
        // changing them here changes the expected distances there.
        Json menu = UiNode("Menu");
        menu["position"] = {0, 40};
        Json settings = UiNode("Settings");
        settings["position"] = {40, -60};
        // The manager is a child of the canvas, but its references are again paths from the root.
        // The camera should come to rest at the height of 2 given here.
        screen = Spawn(UiNode(
            "Canvas", {Comp("Canvas")},
            {settings, UiNode("Hint"), UiNode("Start", {Comp("Button")}, {UiNode("Text", {Comp("Label")})}), menu,
             UiNode("Manager", {Comp("UIManager", {{"_settingsUI", "Settings"},
                                                   {"_tapToStartUI", "Hint"},
                                                   {"_startBtn", "Start"},
                                                   {"_startBtnTextUI", "Start/Text"},
                                                   {"_upgradeMenuUI", "Menu"},
                                                   {"_cameraHeightOnStart", 2.0}})})}));
        manager = Get<UIManager>(screen, "Manager");
        h.Frame(kStep);
    }
    engine::Vec3 Local(const char* path) { return At(screen, path).transform().LocalPosition(); }

    GameObject* camera = nullptr;
    GameObject* screen = nullptr;
    UIManager* manager = nullptr;
};

TEST_F(StartScreenTest, CameraEntersFromAboveOvershootsAndRestsUnfollowed) {
    manager->ShowCameraEnter(10);
    auto* follow = camera->GetComponent<CameraFollow>();
    EXPECT_FALSE(follow->IsFollowing);
    // Starts at the entry height and keeps the minimum over the whole move, since the overshoot is
    // gone again by the end.
    float lowest = 10;
    const double start = engine::Time::GameTime();
    while (engine::Time::GameTime() - start < 1.5) {
        h.Frame(kStep);
        lowest = std::min(lowest, camera->transform().Position().y);
    }
    EXPECT_LT(lowest, 2.0f);  // OutBack goes past the resting height on the way
    EXPECT_FLOAT_EQ(camera->transform().Position().y, 2.0f);
    EXPECT_FLOAT_EQ(camera->transform().Position().x, 0.0f);
    // Following must stay off after the move too, or the follower could carry the camera away from
    // its resting height.
    EXPECT_FALSE(follow->IsFollowing);
}

TEST_F(StartScreenTest, StartButtonTextPopsInThenPulses) {
    // The button is hidden first, so that ShowStartButton has to activate it itself.
    At(screen, "Start").SetActive(false);
    manager->ShowStartButton();
    EXPECT_TRUE(At(screen, "Start").ActiveSelf());
    EXPECT_EQ(ScaleX(screen, "Start/Text"), 0.0f);
    const double start = engine::Time::GameTime();
    // The text grows from 0 to 1 in the first half second, then swells to 1.1 and shrinks back to
    // 1, half a second each way.
    RunUntil(start, 0.5, kStep);
    EXPECT_FLOAT_EQ(ScaleX(screen, "Start/Text"), 1.0f);
    RunUntil(start, 1.0, kStep);
    EXPECT_NEAR(ScaleX(screen, "Start/Text"), 1.1f, 1e-4);
    RunUntil(start, 1.5, kStep);
    EXPECT_NEAR(ScaleX(screen, "Start/Text"), 1.0f, 1e-4);
}

TEST_F(StartScreenTest, HideStartButtonFadesItsTextOutVisiblyThenRemovesItAndTheHint) {
    manager->HideStartButton();
    const double start = engine::Time::GameTime();
    RunUntil(start, 0.25, kStep);
    // The fade's first step ran in the call with the frame step before it: 0.1 + 5 × 0.1, and the
    // text is still drawn while it fades.
    EXPECT_NEAR(Get<Label>(screen, "Start/Text")->Alpha(), 0.4f, 1e-4);
    EXPECT_TRUE(At(screen, "Start/Text").ActiveInHierarchy());
    EXPECT_TRUE(At(screen, "Hint").ActiveSelf());
    // The text is a child of the button, so deactivating the button any earlier than this would
    // cut the fade short.
    RunUntil(start, 0.5, kStep);
    EXPECT_FALSE(At(screen, "Hint").ActiveSelf());
    EXPECT_FALSE(At(screen, "Start").ActiveSelf());
    h.Frame(kStep);
    EXPECT_EQ(Get<Label>(screen, "Start/Text")->Alpha(), 0.0f);
}

TEST_F(StartScreenTest, UpgradeMenuSlidesUpIntoPlaceAndLeavesDownward) {
    // A 100-unit menu 40 above the middle of a 1920-unit canvas: its top edge is 1050 up.
    const float travel = 960.0f + 40.0f + 50.0f;
    EXPECT_FLOAT_EQ(manager->HiddenMenuTravel(), travel);
    manager->ShowUpgradeMenu();
    // The menu starts at 40 - 1050 = -1010. Its top edge is then at -960, exactly the lower edge
    // of the canvas, so none of it shows.
    EXPECT_FLOAT_EQ(Local("Menu").y, 40.0f - travel);
    const double start = engine::Time::GameTime();
    RunUntil(start, 0.5, kStep);
    EXPECT_NEAR(Local("Menu").y, 40.0f, 1e-3);
    manager->HideUpgradeMenu();
    // Hiding began at 0.5 s and takes another half second. The menu must stay active up to the
    // last frame, or it would vanish in the middle of its slide.
    RunUntil(start, 0.95, kStep);
    EXPECT_TRUE(At(screen, "Menu").ActiveSelf());
    RunUntil(start, 1.0, kStep);
    EXPECT_FALSE(At(screen, "Menu").ActiveSelf());
    EXPECT_NEAR(At(screen, "Menu").transform().Position().y, 40.0f - travel, 1e-3);
}

TEST_F(StartScreenTest, SettingsButtonSlidesInFromTheLeftAndBack) {
    // A 100-unit button 40 right of the middle of a 1080-unit canvas: its right edge is 630 across.
    const float travel = 540.0f + 40.0f + 50.0f;
    EXPECT_FLOAT_EQ(manager->HiddenSettingsTravel(), travel);
    manager->ShowSettings();
    // The button starts at 40 - 630 = -590, which puts its right edge at -540, the left edge of
    // the canvas.
    EXPECT_FLOAT_EQ(Local("Settings").x, 40.0f - travel);
    const double start = engine::Time::GameTime();
    RunUntil(start, 0.5, kStep);
    EXPECT_NEAR(Local("Settings").x, 40.0f, 1e-3);
    manager->HideSettings();
    RunUntil(start, 1.0, kStep);
    EXPECT_NEAR(Local("Settings").x, 40.0f - travel, 1e-3);
}

// --- the settings menu ---------------------------------------------------------------------------

class SettingsTest : public ScreenFixture {
protected:
    // Spawns the shipped menu and runs the frame in which it takes up the stored settings. A test
    // therefore has to write its preferences and flags before calling this.
    GameObject* Menu() {
        menu = SpawnContent("ui/settings_menu.json");
        settings = menu->GetComponent<GameSettings>();
        h.Frame(kStep);
        return menu;
    }
    SwitchToggleUI* Switch(const char* row) {
        return Get<SwitchToggleUI>(menu, std::string("Menu/") + row + "/Switch");
    }
    engine::ui::Image* Dimmer() { return Get<engine::ui::Image>(menu, "Dimmer"); }

    GameObject* menu = nullptr;
    GameSettings* settings = nullptr;
};

TEST_F(SettingsTest, FirstLaunchSwitchesBothOnAndWritesBothKeys) {
    // Both flags are turned off first, so finding them on proves that the menu set them and that
    // they weren't left over.
    AudioManager::IsSoundEnabled = false;
    VibrationManager::IsVibrationEnabled = false;
    Menu();
    EXPECT_TRUE(AudioManager::IsSoundEnabled);
    EXPECT_TRUE(VibrationManager::IsVibrationEnabled);
    EXPECT_TRUE(Switch("Sound")->Value());
    EXPECT_TRUE(Switch("Vibration")->Value());
    // The fallback of -5 is never a stored value here, so a key that wasn't written shows up as -5
    // instead of passing for on or off.
    EXPECT_EQ(engine::Preferences::GetInt(GameSettings::SOUND_ENABLED, -5), 1);
    EXPECT_EQ(engine::Preferences::GetInt(GameSettings::VIBRATION_ENABLED, -5), 1);
}

TEST_F(SettingsTest, OnlyAStoredOneReadsAsOn) {
    struct Case {
        int stored;
        bool on;
    };
    // Only 1 means on. 2 and -1 read as off and are also written back as 0, so the stored value is
    // a plain 0 or 1 once the menu has loaded.
    for (const Case c : {Case{1, true}, Case{0, false}, Case{2, false}, Case{-1, false}}) {
        engine::Preferences::SetInt("settings-soundEnabled", c.stored);
        engine::Preferences::SetInt("settings-vibrationEnabled", c.stored);
        Menu();
        EXPECT_EQ(AudioManager::IsSoundEnabled, c.on) << c.stored;
        EXPECT_EQ(VibrationManager::IsVibrationEnabled, c.on) << c.stored;
        EXPECT_EQ(Switch("Sound")->Value(), c.on) << c.stored;
        EXPECT_EQ(engine::Preferences::GetInt("settings-soundEnabled", -5), c.on ? 1 : 0) << c.stored;
        // The old menu is removed, and a frame run, before the next value is stored, so two menus
        // never share the preferences.
        h.Scene().Destroy(menu);
        h.Frame(kStep);
    }
}

TEST_F(SettingsTest, FlippingASwitchStoresTheFlag) {
    Menu();
    // Flag and preference are read straight after the flip, without a frame, so a choice is stored
    // at once and not when the menu closes. The two switches are checked separately, so neither
    // may write the other's key.
    Switch("Sound")->Toggle();
    EXPECT_FALSE(AudioManager::IsSoundEnabled);
    EXPECT_EQ(engine::Preferences::GetInt("settings-soundEnabled", -5), 0);
    Switch("Vibration")->Toggle();
    EXPECT_FALSE(VibrationManager::IsVibrationEnabled);
    EXPECT_EQ(engine::Preferences::GetInt("settings-vibrationEnabled", -5), 0);
    Switch("Sound")->Toggle();
    EXPECT_TRUE(AudioManager::IsSoundEnabled);
    EXPECT_EQ(engine::Preferences::GetInt("settings-soundEnabled", -5), 1);
}

TEST_F(SettingsTest, MenuDropsInOverTheDimmerAndGoesBack) {
    Menu();
    // The opacity the dimmer should return to, 160 of 255 or about 0.63; fading in must stop there
    // and not at full black.
    const float authoredAlpha = 0xA0 / 255.0f;
    const float closedY = At(menu, "Menu").transform().LocalPosition().y;
    EXPECT_FALSE(At(menu, "Dimmer").ActiveSelf());
    EXPECT_EQ(Dimmer()->Color(), engine::Color::Clear());

    // Closing a closed menu changes nothing and starts no tween.
    const int tweens = h.Scene().Tweens().Count();
    settings->SetMenuActive(false);
    EXPECT_EQ(h.Scene().Tweens().Count(), tweens);

    Get<engine::ui::Button>(menu, "SettingsButton")->OnClick.Invoke();
    EXPECT_TRUE(settings->IsMenuActive());
    EXPECT_FALSE(At(menu, "SettingsButton").ActiveSelf());
    EXPECT_TRUE(At(menu, "Dimmer").ActiveSelf());
    // The number of tweens is compared before and after the repeated call, which would rise if
    // opening an open menu started the slide again.
    const int opening = h.Scene().Tweens().Count();
    settings->SetMenuActive(true);
    EXPECT_EQ(h.Scene().Tweens().Count(), opening);

    const double start = engine::Time::GameTime();
    RunUntil(start, 0.4, kStep);
    // Opening moves the menu down by 1200 units in 0.4 s. The closed height is read from the
    // content, so only the distance is fixed here.
    EXPECT_NEAR(At(menu, "Menu").transform().LocalPosition().y, closedY - 1200.0f, 1e-3);
    EXPECT_NEAR(Dimmer()->Alpha(), authoredAlpha, 1e-5);

    Get<engine::ui::Button>(menu, "Menu/CloseButton")->OnClick.Invoke();
    EXPECT_TRUE(At(menu, "SettingsButton").ActiveSelf());
    // The close was pressed at 0.4 s and takes 0.4 s as well, so at 0.75 the dimmer has one frame
    // left and at 0.8 it is switched off.
    RunUntil(start, 0.75, kStep);
    EXPECT_TRUE(At(menu, "Dimmer").ActiveSelf());  // still fading out
    RunUntil(start, 0.8, kStep);
    EXPECT_FALSE(At(menu, "Dimmer").ActiveSelf());
    EXPECT_NEAR(At(menu, "Menu").transform().LocalPosition().y, closedY, 1e-3);
    EXPECT_NEAR(Dimmer()->Alpha(), 0.0f, 1e-5);
}

TEST_F(SettingsTest, ReopeningWhileClosingKeepsTheDimmer) {
    Menu();
    settings->SetMenuActive(true);
    RunUntil(engine::Time::GameTime(), 0.4, kStep);
    settings->SetMenuActive(false);
    // Halfway through the 0.4 s close, whose last act is to switch the dimmer off. That would come
    // 0.2 s after the reopening, so opening has to cancel it; the full second below runs well past
    // that point.
    RunUntil(engine::Time::GameTime(), 0.2, kStep);
    settings->SetMenuActive(true);
    RunUntil(engine::Time::GameTime(), 1.0, kStep);
    EXPECT_TRUE(At(menu, "Dimmer").ActiveSelf());
}

// --- click feedback ------------------------------------------------------------------------------

TEST_F(ScreenFixture, ButtonsBounceWithATapAndASelectionTick) {
    // Two buttons under one manager, so the test can tell whether feedback goes to the pressed one
    // alone.
    GameObject* root = Spawn(UiNode("Root", {Comp("ButtonsUIManager", {{"_buttons", {"A", "B"}}})},
                                    {UiNode("A", {Comp("Button")}), UiNode("B", {Comp("Button")})}));
    h.Frame(kStep);
    Get<engine::ui::Button>(root, "B")->OnClick.Invoke();
    // Read before any frame: the tick comes with the press, not with the animation.
    EXPECT_EQ(Haptics(HapticType::Selection), 1);
    float largest = 1;
    const double start = engine::Time::GameTime();
    while (engine::Time::GameTime() - start < 0.6) {
        h.Frame(kStep);
        // The peak is kept frame by frame, because the scale is back at 1 by the end of the 0.6 s.
        largest = std::max(largest, ScaleX(root, "B"));
        EXPECT_EQ(ScaleX(root, "A"), 1.0f);
    }
    EXPECT_GT(largest, 1.03f);
    EXPECT_FLOAT_EQ(ScaleX(root, "B"), 1.0f);  // the bounce dies out at the end
}

// --- the depth gauge -----------------------------------------------------------------------------

TEST_F(ScreenFixture, DepthGaugeShowsMetresTheBarAndARecordMarkerThatFadesNearTheRecord) {
    RegisterAllComponents();
    GameObject* gauge = SpawnContent("ui/depth_gauge.json");
    auto* ui = gauge->GetComponent<RootDepthProgressUI>();
    h.Frame(kStep);
    for (const auto& [depth, text] : {std::pair{37, "37米"}, std::pair{0, "0米"}, std::pair{1234, "1234米"}}) {
        // The number is written out in full: 1234 stays 1234米 and isn't shortened.
        ui->SetDepth(depth);
        EXPECT_EQ(Text(gauge, "Markers/Depth/Back/Text"), text);
    }
    // A marker's place on the bar is its vertical anchor, where 1 is the top and 0 the bottom.
    auto MarkerHeight = [&](const char* marker) {
        return Get<engine::ui::RectTransform>(gauge, std::string("Markers/") + marker)->AnchorMin().y;
    };
    auto alpha = [&](const char* image) {
        return Get<engine::ui::Image>(gauge, std::string("Markers/Best/") + image)->Alpha();
    };
    // Before any record is set the record fraction is 0: any depth leaves the marker transparent.
    ui->SetProgress(0.01f);
    EXPECT_EQ(alpha("Flag"), 0.0f);
    // The content fades the marker over the last 0.08 of the bar above the record.
    ui->SetBestProgress(0.5f);
    struct Case {
        float progress;
        float alpha;
    };
    // Opacity is the distance left to the record divided by 0.08, held between 0 and 1. With the
    // record at 0.5, a progress of 0.46 leaves 0.04 and gives 0.5; 0.42 leaves the full 0.08 and
    // gives 1; at the record and beyond it is 0.
    for (const Case c : {Case{0.2f, 1.0f}, Case{0.42f, 1.0f}, Case{0.46f, 0.5f}, Case{0.48f, 0.25f}, Case{0.5f, 0.0f},
                         Case{0.7f, 0.0f}}) {
        ui->SetProgress(c.progress);
        EXPECT_NEAR(alpha("Flag"), c.alpha, 1e-4f) << c.progress;
        EXPECT_NEAR(alpha("Line"), c.alpha, 1e-4f) << c.progress;
        EXPECT_FLOAT_EQ(Get<engine::ui::Image>(gauge, "Bar")->GetFloat("_Value"), c.progress);
        EXPECT_FLOAT_EQ(MarkerHeight("Depth"), 1.0f - c.progress);  // the bar fills downwards
    }
    // The progress is still 0.7 from the last case, so 0.04 is left to the new record and the
    // marker is half visible again without another SetProgress.
    ui->SetBestProgress(0.74f);  // setting the record fades by the current depth too
    EXPECT_NEAR(alpha("Flag"), 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(MarkerHeight("Best"), 1.0f - 0.74f);
    ui->SetBestDepthActive(false);
    EXPECT_FALSE(At(gauge, "Markers/Best/Flag").ActiveSelf());
    EXPECT_FALSE(At(gauge, "Markers/Best/Line").ActiveSelf());
    ui->SetBestDepthActive(true);
    EXPECT_TRUE(At(gauge, "Markers/Best/Flag").ActiveSelf());
}

// --- the layouts ---------------------------------------------------------------------------------

TEST_F(ScreenFixture, LayoutsLoadAndInstance) {
    for (const char* path :
         {"ui/start_screen.json", "ui/settings_menu.json", "ui/summary.json", "ui/tutorial_darken.json",
          "ui/tutorial_moving.json", "ui/tutorial_finger.json", "templates/tutorial_path.json"}) {
        // A new capture for each layout, opened before the spawn, so an error is reported against
        // the layout that caused it. Some problems are logged and not thrown, which is why both
        // are checked.
        engine::LogCapture log;
        EXPECT_NO_THROW(SpawnContent(path)) << path;
        h.Frame(kStep);
        for (const auto& line : log.Lines())
            EXPECT_NE(line.level, engine::LogLevel::Error) << path << ": " << line.text;
    }
}

TEST_F(ScreenFixture, TutorialPathDotsLieOnTheirGuides) {
    GameObject* path = SpawnContent("templates/tutorial_path.json");
    path->SetActive(true);
    auto* line = path->GetComponent<DottedLineRenderer>();
    std::vector<engine::Vec3> guides;
    // Fills the list with where the dots ought to be, to be compared with where they are.
    line->GetGuideCentres(guides);
    const auto dots = line->GetDots();
    ASSERT_EQ(dots.size(), 5u);
    // Both lists must have the same length before the loop indexes them together.
    ASSERT_EQ(guides.size(), dots.size());
    for (std::size_t i = 0; i < dots.size(); ++i) {
        EXPECT_NEAR(dots[i]->Position().x, guides[i].x, 1e-3) << i;
        EXPECT_NEAR(dots[i]->Position().y, guides[i].y, 1e-3) << i;
    }
}

TEST_F(ScreenFixture, WiringNamesOnlyExistingTemplates) {
    const Json wiring = engine::Content::ReadJson("ui/screens_wiring.json");
    std::vector<std::string> templates;
    // Held in a std::function so that it can call itself. It notes the template name of an object
    // and then descends into all its values, so templates nested at any depth are found; plain
    // values end the descent.
    const std::function<void(const Json&)> collect = [&](const Json& j) {
        if (j.is_object()) {
            if (auto it = j.find("template"); it != j.end()) templates.push_back(it->get<std::string>());
            for (const auto& [key, value] : j.items()) collect(value);
        } else if (j.is_array()) {
            for (const auto& value : j) collect(value);
        }
    };
    collect(wiring);
    // Guards against an empty pass: if the walk found no names, the loop below would check nothing
    // and still succeed.
    EXPECT_GE(templates.size(), 6u);
    for (const std::string& t : templates) EXPECT_NO_THROW(engine::TemplateLibrary::Instance().Get(t)) << t;
}

}  // namespace
}  // namespace rw::test
