/*
 * Builds small UI trees from JSON, spawns them in a scene and checks what the slider, progress
 * bar, switch and tabs do to anchors, active flags, stored preferences and listeners. Node and
 * Comp write the JSON, Spawn turns it into objects, and At finds them by their path from the
 * spawned root; the switch and tab fixtures build their trees on top of this. Animations advance
 * as the tests play frames of a fixed step. The template library, preferences and pointer router
 * are shared by the whole process, so they are reset for each test.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/content/TemplateLibrary.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/diagnostics/Log.hpp"
#include "engine/storage/Preferences.hpp"
#include "engine/ui/PointerRouter.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UiComponents.hpp"
#include "tests/support/EngineHarness.hpp"
#include "utils/Easing.hpp"
#include "utils/ProgressBarUI.hpp"
#include "utils/SliderUI.hpp"
#include "utils/SwitchToggleUI.hpp"
#include "utils/TabsUI.hpp"
#include "utils/WidgetComponents.hpp"

namespace rw::test {
namespace {

using engine::GameObject;
using engine::Json;
using engine::Vec2;
using engine::ui::RectTransform;

/// A canvas-rooted element with a RectTransform and extra components.
Json Node(const std::string& name, Json components = Json::array(), Json children = Json::array()) {
    // A braced single element ({marker}) is a copy for one compiler and a one-element array for another.
    if (components.is_object()) components = Json::array({components});
    if (children.is_object()) children = Json::array({children});
    // The RectTransform always comes first, and tests rely on that when they set anchors through
    // components[0].
    Json rt = {{"type", "RectTransform"}};
    Json all = Json::array({rt});
    for (auto& c : components) all.push_back(c);
    return {{"name", name}, {"components", all}, {"children", children}};
}

Json Comp(const std::string& type, Json settings = Json::object()) { return {{"type", type}, {"settings", settings}}; }

class UiWidgetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Registers the component types on the first SetUp only, as the registry is shared by all
        // tests in the process.
        static const bool registered = [] {
            engine::ui::RegisterUiComponents(engine::ComponentRegistry::Instance());
            RegisterWidgetComponents(engine::ComponentRegistry::Instance());
            return true;
        }();
        (void)registered;
        // A tab stored by one test would otherwise decide which page opens in the next.
        engine::Preferences::ResetForTests();
        engine::ui::PointerRouter::Reset();
        engine::TemplateLibrary::Instance().Clear();
    }
    void TearDown() override {
        engine::Preferences::ResetForTests();
        engine::TemplateLibrary::Instance().Clear();
    }

    GameObject* Spawn(const Json& node) {
        // The counter gives each template its own name, since some tests spawn several trees
        // before the library is cleared.
        const GameObject& proto = engine::TemplateLibrary::Instance().Add("test/" + std::to_string(++_count), node);
        return h.Scene().Instantiate(proto);
    }
    // The path starts below root and has to name an existing object, because the result of Find is
    // used without a check.
    static GameObject& At(GameObject* root, const char* path) { return root->transform().Find(path)->object(); }

    EngineHarness h;
    int _count = 0;
};

// --- SliderUI and ProgressBarUI ------------------------------------------------------------------

TEST_F(UiWidgetsTest, SliderMovesBothAnchorsOfItsAxisOnly) {
    // Both anchors of the slider's axis get the same number: the value itself, or 1 minus the
    // value when reflected, so 0.25 becomes 0.75 and -0.5 becomes 1.5. The other axis keeps its
    // authored anchors.
    struct Case {
        const char* orientation;
        bool reflected;
        float value;
        Vec2 min;
        Vec2 max;
    };
    // The marker is authored with anchors (0.1, 0.2)..(0.3, 0.4).
    const Case cases[] = {
        {"Horizontal", true, 0.25f, {0.75f, 0.2f}, {0.75f, 0.4f}},
        {"Horizontal", false, 0.25f, {0.25f, 0.2f}, {0.25f, 0.4f}},
        {"Vertical", false, 1.5f, {0.1f, 1.5f}, {0.3f, 1.5f}},  // not clamped: outside the parent
        {"Vertical", true, -0.5f, {0.1f, 1.5f}, {0.3f, 1.5f}},
        {"Horizontal", false, -0.5f, {-0.5f, 0.2f}, {-0.5f, 0.4f}},
    };
    for (const Case& c : cases) {
        // References in the settings are paths from the spawned root, here Track, and not from the
        // object that holds the component. That is why the marker names itself.
        Json marker = Node("Marker", {Comp("SliderUI", {{"_rectTransform", "Marker"},
                                                        {"_orientation", c.orientation},
                                                        {"_directionReflected", c.reflected}})});
        marker["components"][0]["settings"] = {{"anchorMin", {0.1, 0.2}}, {"anchorMax", {0.3, 0.4}}};
        GameObject* root = Spawn(Node("Track", {}, {marker}));
        At(root, "Marker").GetComponent<SliderUI>()->SetValue(c.value);
        const auto* rt = At(root, "Marker").GetComponent<RectTransform>();
        EXPECT_FLOAT_EQ(rt->AnchorMin().x, c.min.x) << c.value;
        EXPECT_FLOAT_EQ(rt->AnchorMin().y, c.min.y) << c.value;
        EXPECT_FLOAT_EQ(rt->AnchorMax().x, c.max.x) << c.value;
        EXPECT_FLOAT_EQ(rt->AnchorMax().y, c.max.y) << c.value;
    }
}

TEST_F(UiWidgetsTest, ProgressBarStretchesItsFillFromTheAuthoredMin) {
    Json fill = Node("Fill");
    // The fill is authored at full size. Setting a value then changes only the x of its upper
    // anchor.
    fill["components"][0]["settings"] = {{"anchorMin", {0.0, 0.0}}, {"anchorMax", {1.0, 1.0}}};
    GameObject* root = Spawn(Node("Bar", {Comp("ProgressBarUI", {{"_fill", "Fill"}})}, {fill}));
    auto* bar = root->GetComponent<ProgressBarUI>();
    const auto* rt = At(root, "Fill").GetComponent<RectTransform>();
    bar->SetValue(0.3f);
    EXPECT_EQ(rt->AnchorMax(), (Vec2{0.3f, 1.0f}));
    EXPECT_EQ(rt->AnchorMin(), (Vec2{0.0f, 0.0f}));
    // Values above 1 are not clamped: the fill reaches past the bar.
    bar->SetValue(1.2f);
    EXPECT_EQ(rt->AnchorMax(), (Vec2{1.2f, 1.0f}));
}

// --- SwitchToggleUI ------------------------------------------------------------------------------

class UiSwitchTest : public UiWidgetsTest {
protected:
    void SetUp() override {
        UiWidgetsTest::SetUp();
        // The path starts at the canvas, the root of this tree, although the slider sits on the
        // knob itself.
        Json knob = Node("Knob", {Comp("SliderUI", {{"_rectTransform", "Switch/Knob"}})});
        Json onMark = Node("On");
        onMark["active"] = false;  // authored in the off state
        Json canvas = Node("Canvas", {Comp("Canvas")},
                           {Node("Switch",
                                 {Comp("Image"), Comp("SwitchToggleUI", {{"_tumblerSliderUI", "Switch/Knob"},
                                                                         {"_onUI", {"Switch/On"}},
                                                                         {"_offUI", {"Switch/Off"}},
                                                                         {"_switchDuration", 0.4}})},
                                 {knob, onMark, Node("Off")})});
        root = Spawn(canvas);
        sw = At(root, "Switch").GetComponent<SwitchToggleUI>();
        knobRt = At(root, "Switch/Knob").GetComponent<RectTransform>();
        on = &At(root, "Switch/On");
        off = &At(root, "Switch/Off");
        h.Frame(kStep);  // the frame step the first animation step sees
    }
    // The slider sets both x anchors to the same number, so reading one of them is enough.
    float Knob() const { return knobRt->AnchorMin().x; }

    // An eighth of the 0.4 s duration: the animation takes 8 steps, and half time falls on a whole
    // frame.
    static constexpr float kStep = 0.05f;
    GameObject* root = nullptr;
    SwitchToggleUI* sw = nullptr;
    RectTransform* knobRt = nullptr;
    GameObject* on = nullptr;
    GameObject* off = nullptr;
};

TEST_F(UiSwitchTest, SetValueSwingsTheKnobElasticallyAndSwapsDecorationsAtHalfTime) {
    std::vector<bool> raised;
    const engine::Subscription heard = sw->OnToggleStateChanged.Add([&](bool v) { raised.push_back(v); });
    sw->SetValue(true);
    EXPECT_EQ(raised, std::vector<bool>{true});  // inside the call

    // Progress as the timed action counts it: frame step / duration, summed in single precision.
    float t = kStep / 0.4f;
    // The first step is taken inside SetValue, so the knob is already at progress 0.125 before any
    // frame is played.
    EXPECT_FLOAT_EQ(Knob(), Easing::InOutElastic(t, 1.5f, 1.0f));
    int frames = 0;
    // Seven frames take t from 0.125 to 1. The decorations' delay does not count the step inside
    // the call, so they swap at frame 4, when the knob's progress is already 0.625.
    while (t < 1.0f) {
        h.Frame(kStep);
        ++frames;
        t = t + kStep / 0.4f;
        EXPECT_FLOAT_EQ(Knob(), Easing::InOutElastic(t, 1.5f, 1.0f)) << "frame " << frames;
        // The decorations swap 0.2 s after the call: after the fourth frame of 0.05 s.
        EXPECT_EQ(on->ActiveSelf(), frames >= 4) << "frame " << frames;
        EXPECT_EQ(off->ActiveSelf(), frames < 4) << "frame " << frames;
    }
    h.Frame(kStep);  // the closing step lands exactly on the end
    EXPECT_EQ(Knob(), 1.0f);
    // More frames after the end show that nothing moves the knob again.
    h.Frames(5, kStep);
    EXPECT_EQ(Knob(), 1.0f);
    EXPECT_EQ(raised, std::vector<bool>{true});
}

TEST_F(UiSwitchTest, AChangeDuringTheAnimationIsFollowedByBothAnimations) {
    sw->SetValue(true);
    h.Frames(2, kStep);
    sw->SetValue(false);
    // Long enough for both runs to finish: counted from the first call, the first closes in frame
    // 8 and the second in frame 10, and this plays up to frame 14. Had either run held on to the
    // value it was started with, the two would pull the knob to different ends on the way.
    h.Frames(12, kStep);
    EXPECT_EQ(Knob(), 0.0f);
    EXPECT_FALSE(on->ActiveSelf());
    EXPECT_TRUE(off->ActiveSelf());
}

TEST_F(UiSwitchTest, DeactivatingTheSwitchStopsItsAnimations) {
    sw->SetValue(true);
    // Taken after the step inside the call, so this is a knob already in motion.
    const float first = Knob();
    At(root, "Switch").SetActive(false);
    // 0.6 s would be enough for the whole animation and for the swap at 0.2 s.
    h.Frames(12, kStep);
    EXPECT_EQ(Knob(), first);
    // ActiveSelf is the object's own flag, so it would show a swap even under an inactive parent.
    EXPECT_FALSE(on->ActiveSelf());
}

TEST_F(UiSwitchTest, OnlyAClickInvokesTheClickListeners) {
    int toggles = 0;
    std::vector<bool> raised;
    const engine::Subscription toggled = sw->OnToggle().Add([&] { ++toggles; });
    const engine::Subscription heard = sw->OnToggleStateChanged.Add([&](bool v) { raised.push_back(v); });
    // Changing the value from code raises the state event but not the click event.
    sw->SetValue(true);
    EXPECT_EQ(toggles, 0);
    // The switch is centred on the reference canvas (1080 × 1920): click its middle.
    engine::ui::PointerRouter::PointerDown({540, 960});
    // The click is complete only with the release, and it turns the switch from on to off.
    engine::ui::PointerRouter::PointerUp({540, 960});
    EXPECT_EQ(toggles, 1);
    EXPECT_FALSE(sw->Value());
    // Toggle flips the value as a click does, but leaves the click listeners out.
    sw->Toggle();
    EXPECT_EQ(toggles, 1);
    // The state event reports all three changes, whichever way they were made.
    EXPECT_EQ(raised, (std::vector<bool>{true, false, true}));
}

// --- TabsUI --------------------------------------------------------------------------------------

class UiTabsTest : public UiWidgetsTest {
protected:
    // Spelled out here rather than taken from TabsUI, so a changed key fails these tests instead
    // of quietly losing the stored tab.
    static constexpr const char* kKey = "Tabs_TabsUI_activePair";

    /// "Tabs" with three tab buttons (each with a "Selected" decoration) and three pages.
    TabsUI* MakeTabs(bool interactible = true) {
        // Pair i joins Tab i with Page i, so the index of a pair is also the number in both names.
        Json children = Json::array();
        Json pairs = Json::array();
        for (int i = 0; i < 3; ++i) {
            const std::string tab = "Tab" + std::to_string(i);
            const std::string page = "Page" + std::to_string(i);
            children.push_back(
                Node(tab, {Comp("Button"), Comp("TabButtonUI", {{"_active", tab + "/Selected"}, {"_button", tab}})},
                     {Node("Selected")}));
            children.push_back(Node(page));
            pairs.push_back({{"Button", tab}, {"Page", page}});
        }
        root = Spawn(Node("Tabs", {Comp("TabsUI", {{"_interactibleOnCreation", interactible}, {"_tabPairs", pairs}})},
                          children));
        return root->GetComponent<TabsUI>();
    }
    /// Which pages are open, checked against the buttons' decorations.
    std::vector<int> OpenPages() {
        std::vector<int> open;
        for (int i = 0; i < 3; ++i) {
            const std::string n = std::to_string(i);
            // A page is open when its object is active, whereas the button's decoration is shown
            // and hidden by its scale, 1 or 0. The two have to agree for every tab.
            const bool page = At(root, ("Page" + n).c_str()).ActiveSelf();
            const auto scale = At(root, ("Tab" + n + "/Selected").c_str()).transform().LocalScale();
            EXPECT_EQ(scale, page ? engine::Vec3(1, 1, 1) : engine::Vec3(0, 0, 0)) << "tab " << i;
            if (page) open.push_back(i);
        }
        return open;
    }
    void ClickTab(int i) {
        // Raises the button's click event directly, without the pointer router, so the layout of
        // the tabs does not matter.
        At(root, ("Tab" + std::to_string(i)).c_str()).GetComponent<TabButtonUI>()->OnClick().Invoke();
    }

    GameObject* root = nullptr;
};

TEST_F(UiTabsTest, OpensTheStoredTabOrTheFirst) {
    struct Case {
        std::optional<int> stored;
        int opened;
    };
    // A stored index outside 0 to 2, such as 7 or -1, counts as nothing stored and opens the first
    // tab.
    const Case cases[] = {{std::nullopt, 0}, {2, 2}, {1, 1}, {7, 0}, {-1, 0}};
    for (const Case& c : cases) {
        engine::Preferences::ResetForTests();
        if (c.stored) engine::Preferences::SetInt(kKey, *c.stored);
        TabsUI* tabs = MakeTabs();
        EXPECT_EQ(tabs->ActivePair(), c.opened);
        EXPECT_EQ(OpenPages(), std::vector<int>{c.opened});
        // The fallback of -99 is no valid index, so a missing key cannot pass for a stored one.
        // For a stored 7 this also shows that the bad index was overwritten with 0.
        EXPECT_EQ(engine::Preferences::GetInt(kKey, -99), c.opened);  // stored again
        h.Scene().Destroy(root);
        // Lets the destroyed tree go before the next case spawns another one with the same names.
        h.Frame(0.02f);
    }
}

TEST_F(UiTabsTest, ClickingATabSwitchesAndStoresClickingTheOpenTabDoesNothing) {
    TabsUI* tabs = MakeTabs();
    EXPECT_TRUE(tabs->IsInteractibe);
    // Opening the tabs has already stored the key. With it deleted, a write caused by the next
    // click would show.
    engine::Preferences::DeleteKey(kKey);
    ClickTab(0);  // already open
    EXPECT_FALSE(engine::Preferences::HasKey(kKey));
    ClickTab(1);
    EXPECT_EQ(OpenPages(), std::vector<int>{1});
    EXPECT_EQ(engine::Preferences::GetInt(kKey), 1);
}

TEST_F(UiTabsTest, LockedTabsIgnoreClicksButSetActivvePageSwitches) {
    TabsUI* tabs = MakeTabs(false);
    EXPECT_FALSE(tabs->IsInteractibe);
    ClickTab(2);
    EXPECT_EQ(OpenPages(), std::vector<int>{0});
    // The lock holds back clicks only; a call from code still switches the page and stores it.
    tabs->SetActivvePage(2);
    EXPECT_EQ(OpenPages(), std::vector<int>{2});
    EXPECT_EQ(engine::Preferences::GetInt(kKey), 2);
    // The flag is read at the time of the click, so the existing tabs react to it without being
    // built again.
    tabs->IsInteractibe = true;
    ClickTab(1);
    EXPECT_EQ(OpenPages(), std::vector<int>{1});
}

TEST_F(UiTabsTest, APageThatDoesNotExistIsRefused) {
    TabsUI* tabs = MakeTabs();
    // Starts after the tabs are built, so it counts just the errors of the two refused calls.
    engine::LogCapture log;
    tabs->SetActivvePage(3);
    tabs->SetActivvePage(-1);
    EXPECT_EQ(log.ErrorCount(), 2);
    EXPECT_EQ(OpenPages(), std::vector<int>{0});
}

TEST_F(UiTabsTest, TabsWithoutPairsOpenNothing) {
    // Has to exist before Spawn, because the error is logged while the tabs are being created.
    engine::LogCapture log;
    root = Spawn(Node("Tabs", {Comp("TabsUI", {{"_tabPairs", Json::array()}})}));
    EXPECT_EQ(root->GetComponent<TabsUI>()->ActivePair(), -1);
    EXPECT_EQ(log.ErrorCount(), 1);
    // The -1 that means no open page must not be stored.
    EXPECT_FALSE(engine::Preferences::HasKey(kKey));
}

}  // namespace
}  // namespace rw::test
