// The money counter of the real content: counting at the limits of the balance, and sliding fully off
// the screen while a run is on.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/ui/Label.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/flow/GameComponents.hpp"
#include "game/screens/MoneyUI.hpp"
#include "tests/support/ScreenTestSupport.hpp"

namespace rw::test {
namespace {

constexpr float kStep = 0.05f;

class MoneyCounterTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        RegisterAllComponents();
        screen = Spawn({{"name", "UI"},
                        {"components", {Comp("Canvas")}},
                        {"children", {{{"template", "ui/money_counter.json"}, {"name", "MoneyCounter"}}}}});
        counter = Get<MoneyUI>(screen, "MoneyCounter");
        h.Frame(kStep);
    }
    std::string Label() { return Get<engine::ui::Label>(screen, "MoneyCounter/Text")->Text(); }
    engine::ui::Rect Rect() { return Get<engine::ui::RectTransform>(screen, "MoneyCounter")->LayoutRect(); }
    float CanvasRight() { return Get<engine::ui::RectTransform>(screen, "MoneyCounter")->ParentRect().max.x; }

    engine::GameObject* screen = nullptr;
    MoneyUI* counter = nullptr;
};

TEST_F(MoneyCounterTest, CountsAtTheLimitOfTheBalanceWithoutGoingNegative) {
    struct Case {
        int from, to;
        const char* label;  // what the counter shows at the end
    };
    for (const Case c : {Case{INT_MAX - 100, INT_MAX, "21.4亿"}, Case{INT_MAX, INT_MAX - 5000, "21.4亿"},
                         Case{0, INT_MAX, "21.4亿"}, Case{INT_MAX, 0, "0"}, Case{100, 250, "250"}}) {
        counter->SetMoney(c.from);
        counter->SetMoneyWithAnimation(c.to);
        const int low = std::min(c.from, c.to), high = std::max(c.from, c.to);
        for (int frame = 0; frame < 14; ++frame) {
            EXPECT_GE(counter->Money(), low) << c.from << " → " << c.to;
            EXPECT_LE(counter->Money(), high) << c.from << " → " << c.to;
            EXPECT_NE(Label().front(), '-') << c.from << " → " << c.to;
            h.Frame(kStep);
        }
        EXPECT_EQ(counter->Money(), c.to);
        EXPECT_EQ(Label(), std::string(c.label) + "<sprite index=0>");
    }
}

TEST_F(MoneyCounterTest, HidingTakesTheWholeCounterOffTheScreenAndShowingBringsItBack) {
    const engine::ui::Rect resting = Rect();
    ASSERT_LT(resting.min.x, CanvasRight());
    // Whatever width the content gives it.
    for (const float width : {360.0f, 520.0f, 180.0f}) {
        auto* rect = Get<engine::ui::RectTransform>(screen, "MoneyCounter");
        rect->SetSizeDelta({width, rect->SizeDelta().y});
        counter->Hide();
        counter->Hide();  // a second hide moves it no further
        h.RunFor(0.6f, kStep);
        EXPECT_FALSE(counter->IsShown());
        EXPECT_GE(Rect().min.x, CanvasRight()) << width;
        counter->Show();
        h.RunFor(0.6f, kStep);
        EXPECT_NEAR(Rect().max.x, resting.max.x, 1e-3f) << width;
    }
}

// Counting goes linearly from what is shown to the new balance over half a second; a change during a
// count starts from the value on screen; while the counter's object is inactive the label changes at once.
TEST_F(MoneyCounterTest, CountsFromWhatItShowsOverHalfASecondAndJumpsWhileItsObjectIsInactive) {
    counter->SetMoney(100);
    counter->SetMoneyWithAnimation(300);
    EXPECT_LE(counter->Money(), 100 + 20);  // a count, not a jump
    h.RunFor(0.25f, kStep);
    EXPECT_NEAR(counter->Money(), 200, 20);  // half way after half the time (a frame of 0.05 s is 20 coins)
    const int shown = counter->Money();
    counter->SetMoneyWithAnimation(0);
    h.Frame(kStep);
    EXPECT_LE(counter->Money(), shown) << "the new count starts from the value shown, not from 300";
    EXPECT_GT(counter->Money(), shown / 2);
    h.RunFor(0.35f, kStep);
    EXPECT_GT(counter->Money(), 0) << "the count takes its full half second";
    h.RunFor(0.2f, kStep);
    EXPECT_EQ(counter->Money(), 0);
    EXPECT_EQ(Label(), "0<sprite index=0>");

    At(screen, "MoneyCounter").SetActive(false);  // as a tutorial hides it
    counter->SetMoneyWithAnimation(1500);
    EXPECT_EQ(counter->Money(), 1500);
    EXPECT_EQ(Label(), "1.5千<sprite index=0>");
}

}  // namespace
}  // namespace rw::test
