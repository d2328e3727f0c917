/*
 * Checks the start, upgrade and steering tutorials, plus the dotted line and the path walk, each
 * on a small object tree built from JSON. The tutorial cases follow one path: build the tree, call
 * Begin, play the user's part through a click, the joystick or an event, then look at which
 * objects are active and what Ended reported. Listeners write into a shared list or counter, so
 * both the order of events and a listener that should have detached show up in it. Time moves only
 * when a test runs frames, so the timing checks are counted in game time from a known moment.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Settings.hpp"
#include "engine/core/Tween.hpp"
#include "engine/input/Joystick.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/root/RootManager.hpp"
#include "game/tutorials/MovingTutorial.hpp"
#include "game/tutorials/StartTutorial.hpp"
#include "game/tutorials/Tutorial.hpp"
#include "game/tutorials/UpgradeTutorial.hpp"
#include "tests/support/RootWorldTest.hpp"
#include "tests/support/ScreenTestSupport.hpp"
#include "utils/CameraFollow.hpp"
#include "utils/DottedLineRenderer.hpp"
#include "utils/PathFollowAnimation.hpp"
#include "utils/TabsUI.hpp"

namespace rw::test {
namespace {

using engine::GameObject;
using engine::Json;

/// Stands in for a tutorial the test ends by hand.
class StandInTutorial : public Tutorial {
public:
    // Does nothing, so this tutorial ends at the moment the test calls Finish and not before.
    void Begin() override {}
    // Keeps no guard against repeats: a second call goes through End again, which the start
    // tutorial's test uses to see who is still listening.
    void Finish() { End(); }
};

class TutorialsTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        // Has to come before any Spawn whose JSON names this type, since content refers to
        // components by their registered name.
        engine::ComponentRegistry::Instance().Register<StandInTutorial>("StandInTutorial");
    }
};

// --- the start tutorial --------------------------------------------------------------------------

TEST_F(TutorialsTest, StartTutorialHidesTheMenusUntilTheSteeringTutorialEnds) {
    // The three settings are paths below Root, so the start tutorial is wired to its siblings by
    // name. Renaming a node here means changing the setting as well.
    GameObject* root = Spawn(UiNode(
        "Root", {},
        {UiNode("Menu"), UiNode("Money"), UiNode("Moving", {Comp("StandInTutorial")}),
         UiNode("Start", {Comp("StartTutorial",
                               {{"_upgradeMenuUI", "Menu"}, {"_moneyUI", "Money"}, {"_movingTutorial", "Moving"}})})}));
    auto* start = Get<StartTutorial>(root, "Start");
    auto* moving = Get<StandInTutorial>(root, "Moving");
    std::vector<std::string> order;
    const engine::Subscription startEnded = start->Ended.Add([&] { order.push_back("start ended"); });

    // Begin runs before the test attaches its own listener to the steering tutorial. The start
    // tutorial is therefore first in line on that event, and its own Ended is raised from inside
    // it, which gives the order checked below: "start ended", then "moving ended".
    start->Begin();
    const engine::Subscription movingEnded =
        moving->Ended.Add([&] { order.push_back("moving ended"); });  // attached later, like the sequencing's step
    EXPECT_FALSE(At(root, "Menu").ActiveSelf());
    EXPECT_FALSE(At(root, "Money").ActiveSelf());

    moving->Finish();
    EXPECT_TRUE(At(root, "Menu").ActiveSelf());
    EXPECT_TRUE(At(root, "Money").ActiveSelf());
    EXPECT_EQ(order, (std::vector<std::string>{"start ended", "moving ended"}));

    // Two entries are already in the list. One more makes three; a start tutorial that was still
    // listening would add a fourth.
    moving->Finish();
    EXPECT_EQ(order.size(), 3u);  // only the steering tutorial's own listener ran again
}

// --- the upgrade tutorial ------------------------------------------------------------------------

class UpgradeTutorialTest : public TutorialsTest {
protected:
    void SetUp() override {
        TutorialsTest::SetUp();
        // The setting paths begin with "Tabs/" because references are resolved from the document's
        // root and not from the tab itself: Tab0 gets "Tabs/Tab0/On" as its active mark.
        auto tab = [](const std::string& name) {
            return UiNode(name,
                          {Comp("Button"),
                           Comp("TabButtonUI", {{"_active", "Tabs/" + name + "/On"}, {"_button", "Tabs/" + name}})},
                          {UiNode("On")});
        };
        // The tutorial is pointed at page 1 while the tabs start on pair 0, so a switch made by
        // Begin can be told from the initial state.
        root = Spawn(
            UiNode("Root", {},
                   {UiNode("StartBtn"), UiNode("TapHint"), UiNode("Darken"),
                    UiNode("Tabs",
                           {Comp("TabsUI", {{"_tabPairs",
                                             {{{"Button", "Tabs/Tab0"}, {"Page", "Pages/Page0"}},
                                              {{"Button", "Tabs/Tab1"}, {"Page", "Pages/Page1"}}}}})},
                           {tab("Tab0"), tab("Tab1")}),
                    UiNode("Pages", {}, {UiNode("Page0"), UiNode("Page1", {}, {UiNode("Buy", {Comp("Button")})})}),
                    UiNode("Finger"),
                    UiNode("Tutorial", {Comp("UpgradeTutorial", {{"_startBtn", "StartBtn"},
                                                                 {"_tapToStartUI", "TapHint"},
                                                                 {"_darkingUI", "Darken"},
                                                                 {"_tabsUI", "Tabs"},
                                                                 {"_fingerUI", "Finger"},
                                                                 {"_pageIndex", 1},
                                                                 {"_upgradeBtn", "Pages/Page1/Buy"}})})}));
        // Both start hidden so that the test can see Begin show them.
        At(root, "Darken").SetActive(false);
        At(root, "Finger").SetActive(false);
        tutorial = Get<UpgradeTutorial>(root, "Tutorial");
        tabs = Get<TabsUI>(root, "Tabs");
        // The page's own buy listener was attached when the page was created.
        Click("Pages/Page1/Buy");
        order.clear();
        // Attached before Begin, so the tutorial's own click listener comes after this one. That
        // is why "buy" stands before "ended" in the list.
        tutorial->KeepUntilDestroyed(Button("Pages/Page1/Buy")->OnClick.Add([this] { order.push_back("buy"); }));
        tutorial->KeepUntilDestroyed(tutorial->Ended.Add([this] { order.push_back("ended"); }));
        h.Frame(0.05f);
    }
    engine::ui::Button* Button(const std::string& path) { return Get<engine::ui::Button>(root, path); }
    // Raises the click event directly instead of simulating a touch. What the darkening covers on
    // screen plays no part; a locked tab has to be refused by the code that listens to its button.
    void Click(const std::string& path) { Button(path)->OnClick.Invoke(); }

    // Set anew by SetUp for each test; tutorial and tabs are components found inside this tree.
    GameObject* root = nullptr;
    UpgradeTutorial* tutorial = nullptr;
    TabsUI* tabs = nullptr;
    std::vector<std::string> order;
};

// Follows the menu through the whole cycle: locked by Begin, unchanged by a click on another tab,
// released by the purchase, and usable again afterwards.
TEST_F(UpgradeTutorialTest, LocksTheMenuOnItsPageUntilTheUpgradeIsBought) {
    ASSERT_EQ(tabs->ActivePair(), 0);
    tutorial->Begin();
    EXPECT_FALSE(At(root, "StartBtn").ActiveSelf());
    EXPECT_FALSE(At(root, "TapHint").ActiveSelf()) << "no hint to tap a start button that is not there";
    EXPECT_TRUE(At(root, "Darken").ActiveSelf());
    EXPECT_TRUE(At(root, "Finger").ActiveSelf());
    EXPECT_FALSE(tabs->IsInteractibe);
    // The lock stops the user's clicks, not the tutorial, which still brings its own page to the
    // front.
    EXPECT_EQ(tabs->ActivePair(), 1);

    RunUntil(engine::Time::GameTime(), 0.5, 0.05f);
    EXPECT_NEAR(ScaleX(root, "Finger"), 1.1f, 1e-4);  // pulsing
    Click("Tabs/Tab0");                               // the other tabs do nothing meanwhile
    EXPECT_EQ(tabs->ActivePair(), 1);

    Click("Pages/Page1/Buy");
    EXPECT_EQ(order, (std::vector<std::string>{"buy", "ended"}));  // the purchase first, the end second
    EXPECT_FALSE(At(root, "Darken").ActiveSelf());
    EXPECT_FALSE(At(root, "Finger").ActiveSelf());
    EXPECT_TRUE(At(root, "StartBtn").ActiveSelf());
    EXPECT_TRUE(At(root, "TapHint").ActiveSelf());
    EXPECT_TRUE(tabs->IsInteractibe);
    // Taken right after the purchase and compared exactly later: a pulse still running would have
    // moved the scale within 0.3 s.
    const float fingerScale = ScaleX(root, "Finger");
    RunUntil(engine::Time::GameTime(), 0.3, 0.05f);
    EXPECT_EQ(ScaleX(root, "Finger"), fingerScale);  // its pulse was killed

    Click("Pages/Page1/Buy");  // detached after the first press
    EXPECT_EQ(order, (std::vector<std::string>{"buy", "ended", "buy"}));
    // The same click that was ignored during the tutorial now switches the page, so the lock is
    // really gone and not just its flag.
    Click("Tabs/Tab0");
    EXPECT_EQ(tabs->ActivePair(), 0);
}

// --- the steering tutorial -----------------------------------------------------------------------

TEST(MovingTutorialDrag, OnlyALongDownwardDragStartsTheRun) {
    // The decision depends on the two axis values alone, so it is tested as a plain function
    // without a scene.
    struct Case {
        float horizontal;
        float vertical;
        bool starts;
    };
    // The rows close in on two limits. For length, the squared drag counts: 0.89² = 0.7921 is
    // refused, while 0.77² + 0.5² = 0.8429 is accepted. For direction, (-0.8, -0.49) has a squared
    // length of 0.8801, long enough, yet is refused, while a vertical of -0.5 passes.
    const Case cases[] = {
        {0.0f, 1.0f, false},     // straight up
        {0.9f, 0.5f, false},     // long but upward enough (vertical ≥ 0.5)
        {0.6f, 0.6f, false},     // 0.72: too short
        {0.0f, -0.89f, false},   // 0.7921: a little short
        {0.95f, -0.2f, false},   // sideways: the root would creep under the grass and find no water
        {-0.9f, 0.45f, false},   // a little upward
        {-0.8f, -0.49f, false},  // more sideways than down
        {0.0f, -0.95f, true},    // down
        {-0.7f, -0.6f, true},    // down and left
        {0.77f, -0.5f, true},    // 60 degrees from straight down, just
    };
    for (const Case& c : cases)
        EXPECT_EQ(MovingTutorial::IsDragToStart(c.horizontal, c.vertical), c.starts)
            << c.horizontal << ", " << c.vertical;
}

/// Loads one setting of a component from content, with references resolved below `documentRoot`, so a
/// test can point a component at objects of different instanced documents.
template <class T>
void LoadSetting(T& component, const std::string& name, const Json& value, GameObject& documentRoot) {
    // The component describes its settings into a fresh schema, and the entry with the given name
    // does the loading, so a value takes the same route as one read from content. An unknown name
    // falls through the loop to the failure at the end.
    engine::Schema<T> schema;
    T::DescribeSettings(schema);
    const engine::LoadContext context("test", &documentRoot);
    for (const auto& entry : schema.Entries())
        if (entry.name == name) return entry.load(component, value, context, name);
    // Records a failure without stopping the test, so the caller goes on with that setting not
    // loaded.
    ADD_FAILURE() << "no setting " << name;
}

// Joins three separate object trees: the playable world with its root and joystick, an overlay
// with the hints and the dots, and a bare run manager. The tutorial needs references into all
// three, which is why its settings are loaded one by one with a different document root each time.
class MovingTutorialTest : public WorldContentTest {
protected:
    // The dot timing in the test rests on this count: the last dot starts at (5 - 1) × 0.1 = 0.4 s
    // and is full 0.2 s later.
    static constexpr int kDots = 5;
    // Deliberately not 1, so a dot that grew to full size instead of to its own scale would be
    // noticed.
    static constexpr float kDotScale = 0.3f;

    void SetUp() override {
        WorldContentTest::SetUp();
        RegisterScreenTestComponents();
        run = std::make_unique<WorldRun>(Config(), "", false);
        engine::Scene& scene = run->harness.Scene();

        Json dots = Json::array();
        for (int i = 0; i < kDots; ++i)
            dots.push_back({{"name", "Dot" + std::to_string(i)}, {"position", {0, -i, 0}}, {"scale", kDotScale}});
        // All four children start inactive, so whatever is visible later was shown by the
        // tutorial. Path carries the line component and also holds the dots as its children.
        Json overlay = {{"name", "Overlay"},
                        {"children",
                         {{{"name", "Darken"}, {"active", false}},
                          {{"name", "DragHint"}, {"active", false}},
                          {{"name", "DragText"}, {"active", false}},
                          {{"name", "Path"},
                           {"active", false},
                           {"components", Json::array({Comp("DottedLineRenderer")})},
                           {"children", dots}}}}};
        GameObject* overlayRoot = scene.Instantiate(engine::TemplateLibrary::Instance().Add("test/overlay", overlay));
        // Captures the overlay pointer by value, because the local variable is gone once SetUp
        // returns. The path must name an existing child, as the result of Find is used without a
        // check.
        at = [overlayRoot](const char* path) -> GameObject& { return overlayRoot->transform().Find(path)->object(); };

        // A run manager that was never initialised: enough to start the root.
        GameObject* systems = scene.CreateObject("Systems");
        systems->SetActive(false);
        manager = systems->AddComponent<RootManager>();
        GameObject& rootObject = run->root->object();
        LoadSetting(*manager, "_growRoot", ".", rootObject);

        GameObject* holder = scene.CreateObject("Tutorial");
        // Kept inactive while the component is added and its settings are loaded, and switched on
        // only afterwards, so the tutorial first becomes active with its references in place.
        holder->SetActive(false);
        tutorial = holder->AddComponent<MovingTutorial>();
        LoadSetting(*tutorial, "_darking", "Darken", *overlayRoot);
        LoadSetting(*tutorial, "_dragToMoveUI", "DragHint", *overlayRoot);
        LoadSetting(*tutorial, "_dragToMoveTextUI", "DragText", *overlayRoot);
        LoadSetting(*tutorial, "_path", "Path", *overlayRoot);
        LoadSetting(*tutorial, "_dottedLine", "Path", *overlayRoot);
        LoadSetting(*tutorial, "_dotAppearDuration", 0.2, *overlayRoot);
        LoadSetting(*tutorial, "_dotsAppearDelay", 0.1, *overlayRoot);
        LoadSetting(*tutorial, "_rootManager", ".", *systems);
        LoadSetting(*tutorial, "_root", ".", rootObject);
        LoadSetting(*tutorial, "_joystick", "Joystick", rootObject);
        holder->SetActive(true);
        tutorial->KeepUntilDestroyed(tutorial->Ended.Add([this] { ++ended; }));
        Frame();
    }

    void Frame() { run->harness.Frame(kRootFrame); }
    // Runs whole frames until the time has passed. The 1e-6 taken off keeps rounding in the summed
    // frame times from adding an extra frame, and a zero or negative duration runs none.
    void RunFor(double seconds) {
        const double end = engine::Time::GameTime() + seconds - 1e-6;
        while (engine::Time::GameTime() < end) Frame();
    }
    // True only when all three parts are visible. A false result therefore means that at least one
    // is hidden, not that all are.
    bool HintShown() { return at("Darken").ActiveSelf() && at("DragHint").ActiveSelf() && at("DragText").ActiveSelf(); }
    float DotScale(int i) { return at(("Path/Dot" + std::to_string(i)).c_str()).transform().LocalScale().x; }

    // Owns the harness and its scene; the pointers below lead to objects in that scene and are of
    // use only while it lives.
    std::unique_ptr<WorldRun> run;
    std::function<GameObject&(const char*)> at;
    RootManager* manager = nullptr;
    MovingTutorial* tutorial = nullptr;
    int ended = 0;
};

TEST_F(MovingTutorialTest, DragStartsTheRunDotsPopInAndFirstWaterEndsIt) {
    CameraFollow* camera = CameraFollow::main();
    // Moved away from the origin before Begin, otherwise the glide checked below would have
    // nothing to show.
    camera->SetPosition({2, 5, 0});
    tutorial->Begin();
    EXPECT_TRUE(run->joystick->object().ActiveSelf());
    EXPECT_TRUE(at("Path").ActiveSelf());
    // The path is already active here, so the dots are hidden by a scale of zero and not by being
    // switched off.
    for (int i = 0; i < kDots; ++i) EXPECT_EQ(DotScale(i), 0.0f) << i;

    // Two steps bracket the moment the hint appears: not yet after 0.48 s, there at 0.5 s.
    RunFor(0.48);
    EXPECT_FALSE(HintShown());
    RunFor(0.02);
    EXPECT_TRUE(HintShown());
    EXPECT_NEAR(camera->GetPosition().x, 0.0f, 1e-5);  // glided to the world origin
    EXPECT_NEAR(camera->GetPosition().y, 0.0f, 1e-5);

    // The axes keep their value until the next SetAxes, so each refused drag is held over several
    // frames and not seen just once.
    run->joystick->SetAxes(0, 1);  // upward
    RunFor(0.2);
    run->joystick->SetAxes(0.6f, -0.6f);  // too short
    RunFor(0.2);
    run->joystick->SetAxes(0.95f, -0.2f);  // sideways
    RunFor(0.2);
    EXPECT_TRUE(HintShown());
    EXPECT_FALSE(manager->IsGrowing());

    // Long enough and clearly downward: 0.3² + 0.9² = 0.9. A single frame is enough to start the
    // run.
    run->joystick->SetAxes(0.3f, -0.9f);
    Frame();
    manager->StopAllTasks();  // this bare manager has no depth gauge to feed
    EXPECT_FALSE(HintShown());
    EXPECT_TRUE(manager->IsGrowing());
    EXPECT_TRUE(run->root->IsActive());

    // Dot i starts 0.1 × i after the drag and takes 0.2 s: the last one starts at 0.4, full at 0.6.
    const double drag = engine::Time::GameTime();
    RunFor(0.02);
    EXPECT_GT(DotScale(0), 0.0f);
    EXPECT_EQ(DotScale(kDots - 1), 0.0f);
    // The wait is worked out from the moment of the drag, so the frames already run are not
    // counted twice. It stops at 0.38 s, just short of the last dot's start, and the next 0.04 s
    // carry it past.
    RunFor(drag + 0.38 - engine::Time::GameTime());
    EXPECT_EQ(DotScale(kDots - 1), 0.0f);
    RunFor(0.04);
    EXPECT_GT(DotScale(kDots - 1), 0.0f);
    RunFor(drag + 0.6 - engine::Time::GameTime());
    for (int i = 0; i < kDots; ++i) EXPECT_NEAR(DotScale(i), kDotScale, 1e-5) << i;

    EXPECT_EQ(ended, 0);
    // Raised by hand, so no real water has to be reached. All dots being full did not end the
    // tutorial; this event does.
    run->root->TookWater.Invoke();
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(at("Path").ActiveSelf());
    run->root->TookWater.Invoke();  // detached after the first water
    EXPECT_EQ(ended, 1);
}

// --- the dotted line and the path walk -----------------------------------------------------------

TEST_F(TutorialsTest, DottedLineHandsOutItsChildrenAndLaysGuidesAlongThePath) {
    // The object sits at x = 10 so that guide centres in world space differ from the local points,
    // and the children are named B, A, C so that hierarchy order differs from alphabetical order.
    auto line = [&](bool guides, float delta) {
        GameObject* root = Spawn(
            {{"name", "Line"},
             {"position", {10, 0, 0}},
             {"components", Json::array({Comp("DottedLineRenderer", {{"_deltaDistance", delta},
                                                                     {"_dotScale", 0.4},
                                                                     {"_points", {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}}},
                                                                     {"_drawGuides", guides}})})},
             {"children", {{{"name", "B"}}, {{"name", "A"}}, {{"name", "C"}}}}});
        return root->GetComponent<DottedLineRenderer>();
    };
    DottedLineRenderer* dotted = line(true, 0.75f);
    const auto dots = dotted->GetDots();
    ASSERT_EQ(dots.size(), 3u);
    EXPECT_EQ(dots[0]->object().Name(), "B");
    EXPECT_EQ(dots[2]->object().Name(), "C");

    std::vector<engine::Vec3> centres;
    dotted->GetGuideCentres(centres);
    // 0.75 up the first segment, then 0.25 left of it plus 0.5 along the second: the spacing carries over.
    ASSERT_EQ(centres.size(), 2u);
    EXPECT_NEAR(centres[0].x, 10.0f, 1e-5);
    EXPECT_NEAR(centres[0].y, 0.75f, 1e-5);
    EXPECT_NEAR(centres[1].x, 10.5f, 1e-5);
    EXPECT_NEAR(centres[1].y, 1.0f, 1e-5);
    // Half of the dot scale of 0.4.
    EXPECT_FLOAT_EQ(dotted->GuideRadius(), 0.2f);

    // The list still holds the two centres from above, so finding it empty shows that the call
    // clears what it is given even when guides are off.
    line(false, 0.75f)->GetGuideCentres(centres);
    EXPECT_TRUE(centres.empty());
    // A spacing of zero would never advance along the path; the call has to return with no centres
    // instead of looping.
    line(true, 0.0f)->GetGuideCentres(centres);
    EXPECT_TRUE(centres.empty());

    dotted->ClearDots();
    EXPECT_TRUE(dotted->GetDots().empty());
}

// Adds a helper that builds one walker and remembers its animation for the tests that start and
// stop it.
class PathFollowTest : public TutorialsTest {
protected:
    // The animation moves the object it sits on, since its transform setting is ".". The call also
    // sets the animation field, so a second walker would replace the first one there.
    engine::ui::RectTransform* Walker(Json path, float speed, bool play = true) {
        GameObject* root = Spawn(UiNode("Walker", {Comp("PathFollowAnimation", {{"_speed", speed},
                                                                                {"_maxDistToTarget", 0.5},
                                                                                {"_playOnCreation", play},
                                                                                {"_transform", "."},
                                                                                {"_path", path}})}));
        animation = root->GetComponent<PathFollowAnimation>();
        return root->GetComponent<engine::ui::RectTransform>();
    }
    PathFollowAnimation* animation = nullptr;
};

TEST_F(PathFollowTest, OnePointIsReachedAndKept) {
    // 100 units at 50 units/s take 2 s. After 1 s the walker is about halfway, with a tolerance
    // just above one frame's step of 50 × 0.05 = 2.5 units.
    engine::ui::RectTransform* walker = Walker(Json::array({{100, 0}}), 50);
    h.Frame(0.05f);  // the first step ran at creation with no frame time yet
    RunUntil(engine::Time::GameTime(), 1.0, 0.05f);
    EXPECT_NEAR(walker->AnchoredPosition().x, 50.0f, 2.6f);
    RunUntil(engine::Time::GameTime(), 2.0, 0.05f);
    // Compared exactly: the walker must land on the point itself and not merely come within the
    // 0.5 allowed as distance to the target.
    EXPECT_EQ(walker->AnchoredPosition(), (engine::Vec2{100, 0}));
    RunUntil(engine::Time::GameTime(), 1.0, 0.05f);
    EXPECT_EQ(walker->AnchoredPosition(), (engine::Vec2{100, 0}));
}

TEST_F(PathFollowTest, TwoPointsAreWalkedAsALoopUntilStopped) {
    engine::ui::RectTransform* walker = Walker(Json::array({{0, 0}, {100, 0}}), 100, false);
    h.Frame(0.05f);
    EXPECT_EQ(walker->AnchoredPosition(), (engine::Vec2{0, 0}));  // not playing on creation
    animation->Play();
    animation->Play();  // playing again starts over instead of walking twice as fast
    // One walk covers 100 × 0.5 = 50 units in this time; two running together would have gone
    // further.
    RunUntil(engine::Time::GameTime(), 0.5, 0.05f);
    // The second Play walked back to the first point in its first step; one walk at 100 units/s since.
    EXPECT_NEAR(walker->AnchoredPosition().x, 50.0f, 1e-3);
    bool reachedEnd = false;
    bool backAtStart = false;
    const double start = engine::Time::GameTime();
    // From x = 50 the end is 0.5 s away and the way back takes 1 s more, so 1.5 s just covers the
    // return to the first point.
    while (engine::Time::GameTime() - start < 1.5) {
        h.Frame(0.05f);
        const float x = walker->AnchoredPosition().x;
        EXPECT_GE(x, 0.0f);
        EXPECT_LE(x, 100.0f);
        reachedEnd = reachedEnd || x == 100.0f;
        // Counts the first point only after the end has been seen, so it proves a return and not a
        // walker that never left.
        backAtStart = backAtStart || (reachedEnd && x == 0.0f);
    }
    EXPECT_TRUE(reachedEnd);
    EXPECT_TRUE(backAtStart);  // a closed loop: back to the first point
    animation->Stop();
    const engine::Vec2 stopped = walker->AnchoredPosition();
    RunUntil(engine::Time::GameTime(), 0.5, 0.05f);
    EXPECT_EQ(walker->AnchoredPosition(), stopped);
}

}  // namespace
}  // namespace rw::test
